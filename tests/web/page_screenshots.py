#!/usr/bin/python3
"""Takes the README's pictures of the page: velocity given, 0.002 m/s at 50 Hz, on a desktop
screen (1024x768) and on two phone screens with touch (390x844 and 360x740 CSS pixels, taken
at 2 device pixels each and scaled down to their CSS size).

    page_screenshots.py build/web/vibconv.html docs/page-desktop.png docs/page-phone.png \
                        docs/page-phone-360.png
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser  # noqa: E402
from page_test import Page  # noqa: E402


def shoot(path, out, width, height, scale, mobile):
    with Browser(width, height, scale, mobile) as browser:
        page = Page(browser, path)
        page.open()
        page.click("VelocityButton")
        page.state()
        page.focus("AmplitudeEdit", select_all=True)
        for ch in "0.002":
            page.char(ch)
        page.focus("FrequencyEdit", select_all=True)
        for ch in "50":
            page.char(ch)
        page.state()
        browser.run("document.activeElement.blur()")
        browser.screenshot(out)
    if scale > 1:
        from PIL import Image
        with Image.open(out) as picture:
            picture.resize((width, height), Image.LANCZOS).save(out, optimize=True)


def main():
    page, desktop, phone, small_phone = sys.argv[1:5]
    shoot(page, desktop, 1024, 768, 1.0, False)
    shoot(page, phone, 390, 844, 2.0, True)
    shoot(page, small_phone, 360, 740, 2.0, True)


if __name__ == "__main__":
    main()
