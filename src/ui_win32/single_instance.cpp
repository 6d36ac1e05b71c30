/*
 * Makes the named semaphore that marks the first instance and broadcasts the registered message
 * that asks it to show itself.
 */
#include "ui_win32/single_instance.h"

UINT InstanceMessage() {
  static const UINT message = RegisterWindowMessageW(kInstanceName);
  return message;
}

TQKSingleInstance::TQKSingleInstance() {
  InstanceMessage();
  semaphore_ = CreateSemaphoreW(nullptr, 1, 1, kInstanceName);
  // GetLastError right after the call is ERROR_ALREADY_EXISTS when another process already made
  // the semaphore.
  first_ = GetLastError() != ERROR_ALREADY_EXISTS;
}

TQKSingleInstance::~TQKSingleInstance() {
  if (semaphore_ != nullptr) CloseHandle(semaphore_);
}

void TQKSingleInstance::ActivateRunning() const {
  PostMessageW(HWND_BROADCAST, InstanceMessage(), 0, 0);
}
