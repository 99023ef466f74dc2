#!/usr/bin/python3
"""Walks the login in the real window, as a user would, through the accessibility driver.

Usage: login_walk.py DRIVER_FOLDER PROGRAM IMAGES_FOLDER

Lays down a data folder of its own (an ini that builds a new SQLite database, the build's images),
starts the program on a private display, logs in as chief/chief and waits for the main screen's
title. Exits 77 (skipped) when the driver folder is not there.
"""
import os
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77
INI = """[CONNECTIONTYPE]
SqlDialect=SQLITE
RebuildDatabase=Y
[Connection]
DatabaseName={database}
"""


def walk(driver, images):
    sys.path.insert(0, driver)
    import zdvui as ui

    with tempfile.TemporaryDirectory(prefix="zado-walk-") as root:
        data = os.path.join(root, "ZaDividOrErav")
        os.makedirs(data)
        shutil.copytree(images, os.path.join(data, "images"))
        with open(os.path.join(data, "VuDadezad.ini"), "w") as ini:
            ini.write(INI.format(database=os.path.join(data, "VuDadezad.db")))
        app = ui.start(root, timeout=60)  # a loaded machine starts slowly
        try:
            boxes = ui.answer_alerts(app)
            if boxes:
                raise ui.Fail("unexpected boxes at start-up: %s" % boxes)
            ui.login(app, "chief", "chief")
            ui.wait_text(app, "Logged In as", timeout=20)
        finally:
            ui.stop(app)


def main():
    driver, program, images = sys.argv[1:4]
    if not os.path.isdir(driver):
        print("skipped: the walk driver is not at %s" % driver)
        return SKIPPED
    if os.environ.get("ZDV_WALK_DISPLAY") != "private":
        # Again, inside a private display with the accessibility bus.
        env = dict(os.environ, ZDV_WALK_DISPLAY="private", ZDV_BIN=program, QT_QPA_PLATFORM="xcb")
        command = [os.path.join(driver, "with-ui"), sys.executable, os.path.abspath(__file__),
                   driver, program, images]
        return subprocess.run(command, env=env).returncode
    try:
        walk(driver, images)
    except Exception as e:  # the driver's Fail, or the walk itself breaking
        print("login walk failed: %s: %s" % (type(e).__name__, e))
        return 1
    print("logged in as chief")
    return 0


if __name__ == "__main__":
    sys.exit(main())
