#!/usr/bin/env python3
"""Drives a real chromium (DevTools protocol over a pipe) or firefox-esr (Marionette) the way a
user does: pages loaded, a form typed into and sent, a download, and what a site can still read
afterwards. Used by real_browsers.sh; prints one JSON object per `read` step.

  browser_drive.py chromium visit|read USER_DATA_DIR DOWNLOADS BASE_URL... -- BROWSER COMMAND...
  browser_drive.py firefox visit|read PORT BASE_URL... -- BROWSER COMMAND...

`visit` opens BASE_URL/index.html of each site in turn (which stores what it can and returns
what it stored), types into its search form and sends it, and downloads BASE_URL/download.bin
from the last one. `read` opens BASE_URL/check.html of each site and prints what the site reads.
Both quit the browser the way closing its window does.
"""
import fcntl
import json
import os
import socket
import subprocess
import sys
import time

STORE = "window.stored"  # index.html: a promise of what the page stored
READ = "window.readBack()"  # check.html: a promise of what the site can read
WORDS = "residue form words"
TIMEOUT = 60


def arrived(wanted, shown):
    """A page that the browser took elsewhere (such as http made https) is not the one asked."""
    if shown != wanted:
        raise RuntimeError("asked for %s, shows %s" % (wanted, shown))


class Chromium:
    """Chromium with --remote-debugging-pipe: commands on its fd 3, answers on its fd 4,
    each message ended by a NUL byte."""

    def __init__(self, command, downloads):
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        # The browser's ends as 3 and 4, moved above both first so that nothing is overwritten.
        ends = [fcntl.fcntl(fd, fcntl.F_DUPFD, 10) for fd in (to_browser_r, from_browser_w)]
        for fd in (to_browser_r, from_browser_w):
            os.close(fd)
        shell = 'exec 3<&{0} 4>&{1} {0}<&- {1}>&-; exec "$@"'.format(*ends)
        self.process = subprocess.Popen(["bash", "-c", shell, "bash"] + command
                                        + ["--remote-debugging-pipe"], pass_fds=ends,
                                        start_new_session=True, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        for fd in ends:
            os.close(fd)
        self.buffer = b""
        self.events = []
        self.next_id = 0
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.call("Target.attachToTarget",
                                 {"targetId": target, "flatten": True})["sessionId"]
        self.call("Page.enable", session=True)
        self.call("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads,
                                                  "eventsEnabled": True})

    def message(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.from_browser, 65536)
            if not chunk:
                raise RuntimeError("chromium ended")
            self.buffer += chunk
        text, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(text)

    def call(self, method, params=None, session=False):
        self.next_id += 1
        request = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            request["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(request).encode() + b"\0")
        while True:
            answer = self.message()
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError("%s: %s" % (method, answer["error"]))
                return answer["result"]
            self.events.append(answer)

    def wait_event(self, method, test=lambda params: True):
        deadline = time.time() + TIMEOUT
        while time.time() < deadline:
            for event in self.events:
                if event.get("method") == method and test(event.get("params", {})):
                    self.events.remove(event)
                    return event["params"]
            self.events.append(self.message())
        raise RuntimeError("no " + method)

    def open(self, url):
        self.events.clear()
        self.call("Page.navigate", {"url": url}, session=True)
        self.wait_event("Page.loadEventFired")
        arrived(url, self.evaluate("location.href"))

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True, "userGesture": True},
                           session=True)
        return result["result"].get("value")

    def send_form(self):
        self.evaluate("document.querySelector('#q').focus()")
        self.call("Input.insertText", {"text": WORDS}, session=True)
        self.events.clear()
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", {"type": kind, "key": "Enter", "code": "Enter",
                                                 "windowsVirtualKeyCode": 13, "text": "\r"},
                      session=True)
        self.wait_event("Page.loadEventFired")

    def download(self, url):
        self.evaluate("location.href = %s" % json.dumps(url))
        self.wait_event("Browser.downloadProgress", lambda p: p.get("state") == "completed")

    def quit(self):
        try:
            self.call("Browser.close")
        except RuntimeError:
            pass
        self.process.wait(TIMEOUT)


class Firefox:
    """Firefox with Marionette on 127.0.0.1:PORT: messages "LENGTH:JSON", commands
    [0, id, name, params], answers [1, id, error, result]."""

    def __init__(self, command, port):
        self.process = subprocess.Popen(command + ["--marionette"], start_new_session=True,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + TIMEOUT
        while True:
            try:
                self.socket = socket.create_connection(("127.0.0.1", port), timeout=TIMEOUT)
                break
            except OSError:
                if time.time() > deadline:
                    raise
                time.sleep(0.2)
        self.buffer = b""
        self.next_id = 0
        self.message()  # the greeting
        self.call("WebDriver:NewSession", {"capabilities": {"alwaysMatch": {
            "pageLoadStrategy": "normal"}}})

    def message(self):
        while b":" not in self.buffer:
            self.buffer += self.receive()
        length, rest = self.buffer.split(b":", 1)
        while len(rest) < int(length):
            rest += self.receive()
        self.buffer = rest[int(length):]
        return json.loads(rest[:int(length)])

    def receive(self):
        chunk = self.socket.recv(65536)
        if not chunk:
            raise RuntimeError("firefox ended")
        return chunk

    def call(self, name, params=None):
        self.next_id += 1
        text = json.dumps([0, self.next_id, name, params or {}]).encode()
        self.socket.sendall(str(len(text)).encode() + b":" + text)
        while True:
            answer = self.message()
            if answer[0] == 1 and answer[1] == self.next_id:
                if answer[2]:
                    raise RuntimeError("%s: %s" % (name, answer[2]))
                return answer[3]

    def open(self, url):
        self.call("WebDriver:Navigate", {"url": url})
        arrived(url, self.call("WebDriver:GetCurrentURL")["value"])

    def evaluate(self, expression):
        script = ("const done = arguments[arguments.length - 1];"
                  "Promise.resolve(%s).then(done, e => done('error: ' + e));" % expression)
        return self.call("WebDriver:ExecuteAsyncScript", {"script": script, "args": []})["value"]

    def send_form(self):
        found = self.call("WebDriver:FindElement", {"using": "css selector", "value": "#q"})
        element = list(found["value"].values())[0]
        self.call("WebDriver:ElementSendKeys", {"id": element, "text": WORDS + "\ue007"})
        deadline = time.time() + TIMEOUT
        while "thanks" not in self.call("WebDriver:GetCurrentURL")["value"]:
            if time.time() > deadline:
                raise RuntimeError("the form was not sent")
            time.sleep(0.2)

    def download(self, url):
        self.evaluate("location.href = %s" % json.dumps(url))
        time.sleep(5)  # Marionette does not tell when a download ends

    def quit(self):
        try:
            self.call("Marionette:Quit", {"flags": ["eAttemptQuit"]})
        except RuntimeError:
            pass
        self.process.wait(TIMEOUT)


def read_back(browser, base):
    """What the site reads, or why it could not be asked."""
    try:
        browser.open(base + "/check.html")
        return browser.evaluate(READ)
    except RuntimeError as error:
        return "error: %s" % str(error)[:200]


def main():
    split = sys.argv.index("--")
    kind, step = sys.argv[1], sys.argv[2]
    command = sys.argv[split + 1:]
    if kind == "chromium":
        bases = sys.argv[5:split]
        browser = Chromium(command, sys.argv[4])
    else:
        bases = sys.argv[4:split]
        browser = Firefox(command, int(sys.argv[3]))
    try:
        for base in bases:
            if step == "visit":
                browser.open(base + "/index.html")
                print(json.dumps({"site": base, "stored": browser.evaluate(STORE)}), flush=True)
                browser.send_form()
            else:
                print(json.dumps({"site": base, "reads": read_back(browser, base)}), flush=True)
        if step == "visit":
            browser.download(bases[-1] + "/download.bin")
    finally:
        browser.quit()


if __name__ == "__main__":
    main()
