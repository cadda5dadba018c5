# A headless LibreOffice for the tests: its own user profile, home, temporary
# folder and pipe, a time limit on every step, and nothing left running.
import os
import signal
import subprocess
import threading
import time

import uno
import unohelper
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException
from com.sun.star.task import XInteractionHandler
from com.sun.star.ucb import XCommandEnvironment, XProgressHandler

OFFICE_DIR = "/usr/lib/libreoffice/program"
SOFFICE = os.path.join(OFFICE_DIR, "soffice")
UNOPKG = os.path.join(OFFICE_DIR, "unopkg")


def profile_url(profile_dir):
    return uno.systemPathToFileUrl(os.path.abspath(profile_dir))


def unopkg(args, env, profile_dir, timeout):
    """Runs unopkg on the private profile; gives (returncode, output)."""
    cmd = [UNOPKG] + args + ["-env:UserInstallation=" + profile_url(profile_dir)]
    p = subprocess.run(cmd, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                       timeout=timeout, start_new_session=True)
    return p.returncode, p.stdout.decode("utf-8", "replace")


class _Approve(unohelper.Base, XCommandEnvironment, XInteractionHandler, XProgressHandler):
    """Says yes to what the extension manager asks, as `unopkg add -s` does."""

    def getInteractionHandler(self):
        return self

    def getProgressHandler(self):
        return self

    def handle(self, request):
        approve = uno.getTypeByName("com.sun.star.task.XInteractionApprove")
        for c in request.getContinuations():
            if c.queryInterface(approve):
                c.select()
                return

    def push(self, status):
        pass

    def update(self, status):
        pass

    def pop(self):
        pass


class OfficeSession:
    """soffice --headless on a private profile, reached through a private pipe.
    Every step must end within `limit` seconds of the start: a watchdog kills
    the office's process group then, which ends any UNO call that waits."""

    def __init__(self, env, profile_dir, log_path, limit):
        self.pipe = "tabulo_test_%d_%d" % (os.getpid(), int(time.monotonic() * 1000))
        self.log = open(log_path, "ab")
        cmd = [SOFFICE, "--headless", "--invisible", "--nologo", "--norestore", "--nodefault", "--nolockcheck",
               "-env:UserInstallation=" + profile_url(profile_dir),
               "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe]
        # Its own session, so the whole group (oosplash and soffice.bin) can be ended.
        self.proc = subprocess.Popen(cmd, env=env, stdin=subprocess.DEVNULL, stdout=self.log,
                                     stderr=subprocess.STDOUT, start_new_session=True)
        self.timed_out = False
        self.watchdog = threading.Timer(limit, self._expire)
        self.watchdog.daemon = True
        self.watchdog.start()
        self.ctx = None
        self.desktop = None
        try:
            self._connect(limit)
        except BaseException:
            self.close()
            raise

    def _expire(self):
        self.timed_out = True
        self._kill_group(signal.SIGKILL)

    def _kill_group(self, sig):
        try:
            os.killpg(self.proc.pid, sig)
        except ProcessLookupError:
            pass

    def _connect(self, limit):
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.monotonic() + limit
        while True:
            if self.proc.poll() is not None:
                raise RuntimeError("soffice ended early with %s" % self.proc.returncode)
            try:
                self.ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe)
                break
            except NoConnectException:
                if time.monotonic() > deadline:
                    raise RuntimeError("soffice did not answer within %s s" % limit)
                time.sleep(0.2)
        self.desktop = self.create("com.sun.star.frame.Desktop")

    def create(self, service):
        return self.ctx.ServiceManager.createInstanceWithContext(service, self.ctx)

    def add_extension(self, oxt_path):
        """Installs an extension for the profile's user through the office's
        extension manager (what unopkg add does)."""
        manager = self.ctx.getValueByName("/singletons/com.sun.star.deployment.ExtensionManager")
        return manager.addExtension(uno.systemPathToFileUrl(os.path.abspath(oxt_path)), (), "user",
                                    manager.createAbortChannel(), _Approve())

    def deployed_extensions(self):
        manager = self.ctx.getValueByName("/singletons/com.sun.star.deployment.ExtensionManager")
        return [e.getIdentifier().Value
                for e in manager.getDeployedExtensions("user", manager.createAbortChannel(), _Approve())]

    def new_spreadsheet(self):
        hidden = PropertyValue()
        hidden.Name, hidden.Value = "Hidden", True
        return self.desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (hidden,))

    def close(self):
        """Ends the office: asks it to quit, then ends its process group."""
        try:
            if self.desktop is not None and self.proc.poll() is None and not self.timed_out:
                try:
                    self.desktop.terminate()
                except Exception:
                    pass  # the connection drops while it quits
            try:
                self.proc.wait(timeout=20)
            except subprocess.TimeoutExpired:
                pass
        finally:
            self.watchdog.cancel()
            self._kill_group(signal.SIGTERM)
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self._kill_group(signal.SIGKILL)
                self.proc.wait(timeout=5)
            # oosplash may be gone while soffice.bin of the same group lingers.
            self._kill_group(signal.SIGKILL)
            self.log.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False
