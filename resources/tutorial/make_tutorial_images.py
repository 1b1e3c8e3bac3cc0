#!/usr/bin/env python3
"""Draws the tutorial's thumbnails, dots and buttons as small SVG files into resources/images/.

The pages' pictures come from the application's own screens: scripts/make_guide_media.sh.
Run from the repository root: python3 resources/tutorial/make_tutorial_images.py
"""
import colorsys
import os

PAGES = [6, 6, 6, 8, 8, 8, 8, 6, 6]
HUES = [28, 40, 52, 190, 205, 220, 280, 300, 0]
OUT = os.path.join(os.path.dirname(__file__), "..", "images")


def hsl(hue, saturation, lightness):
    red, green, blue = colorsys.hls_to_rgb(hue / 360, lightness / 100, saturation / 100)
    return "#%02x%02x%02x" % (round(red * 255), round(green * 255), round(blue * 255))


def figure(x, y, scale, opacity):
    return (f'<g transform="translate({x} {y}) scale({scale})" opacity="{opacity}" fill="#2b2825">'
            '<circle cx="0" cy="-58" r="12"/><rect x="-10" y="-44" width="20" height="40" rx="6"/>'
            '<rect x="-10" y="-6" width="8" height="30" rx="3"/><rect x="2" y="-6" width="8" height="30" rx="3"/>'
            '</g>')


def thumbnail(topic, side):
    hue = HUES[topic]
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{side}" height="{side}" viewBox="0 0 160 160">'
            f'<rect width="160" height="160" rx="12" fill="{hsl(hue, 55, 70)}"/>'
            f'{figure(80, 130, 1.2, 1)}</svg>')


def write(name, text):
    with open(os.path.join(OUT, name), "w") as out:
        out.write(text + "\n")


def main():
    for topic, count in enumerate(PAGES):
        write(f"tutorial_thb_{topic + 1}.svg", thumbnail(topic, 160))
        write(f"tutorial_thb_{topic + 1}_pad.svg", thumbnail(topic, 320))
    write("dots_wh.svg", '<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">'
                         '<circle cx="12" cy="12" r="10" fill="#ffffff"/></svg>')
    write("dots_or.svg", '<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">'
                         '<circle cx="12" cy="12" r="10" fill="#f9ac04"/></svg>')
    write("icon_back_white.svg", '<svg xmlns="http://www.w3.org/2000/svg" width="90" height="90" viewBox="0 0 90 90">'
                                 '<path d="M56 18 L28 45 L56 72" fill="none" stroke="#ffffff" stroke-width="10" '
                                 'stroke-linecap="round" stroke-linejoin="round"/></svg>')
    write("icon_home_white.svg", '<svg xmlns="http://www.w3.org/2000/svg" width="90" height="90" viewBox="0 0 90 90">'
                                 '<path d="M15 45 L45 18 L75 45 M25 38 V72 H65 V38" fill="none" stroke="#ffffff" '
                                 'stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/></svg>')
    write("btn_arrow_left_white.svg", '<svg xmlns="http://www.w3.org/2000/svg" width="60" height="60" '
                                      'viewBox="0 0 60 60"><circle cx="30" cy="30" r="28" fill="#000" opacity="0.4"/>'
                                      '<path d="M36 16 L22 30 L36 44" fill="none" stroke="#fff" stroke-width="6"/></svg>')
    write("btn_arrow_right_white.svg", '<svg xmlns="http://www.w3.org/2000/svg" width="60" height="60" '
                                       'viewBox="0 0 60 60"><circle cx="30" cy="30" r="28" fill="#000" opacity="0.4"/>'
                                       '<path d="M24 16 L38 30 L24 44" fill="none" stroke="#fff" stroke-width="6"/></svg>')


if __name__ == "__main__":
    main()
