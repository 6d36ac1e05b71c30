#include "config/qk_config.h"

void TQKConfig::Load() {}

void TQKConfig::Save() const {}
