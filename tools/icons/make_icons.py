#!/usr/bin/env python3
"""Draws the program's icon set from the glyphs in resources/icons-src/glyphs.

Each glyph is a 20 x 20 SVG drawn with two stand-in colours: black for its outline ("ink") and
red for its highlight ("accent"), with 1.5-unit strokes. This script recolours the glyphs and sets
them in one of three looks, then renders them with tools/icons/render (a small Qt program that
needs only Qt's runtime SVG plugin):

- line: the glyph alone, for tool bars, tabs and menus (themed light/dark, or theme-neutral);
- tile: the glyph in white on a rounded tile of the tool's colour, for the Home page (64 px) and
  the large Home images;
- badge: a tile filling the whole square with a bolder glyph, for the session tree and the
  "New session" menu (16 to 48 px, .ico and .png).

Run from anywhere:  python3 tools/icons/make_icons.py
It rewrites resources/icons/ (except what it does not make) and prints what it wrote.
"""
import os
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
GLYPHS = ROOT / 'resources' / 'icons-src' / 'glyphs'
OUT = ROOT / 'resources' / 'icons'
RENDER_SRC = ROOT / 'tools' / 'icons' / 'render'
RENDER_BUILD = ROOT / 'build-iconrender'

INK = {'light': '#3a4556', 'dark': '#d8dee8', 'neutral': '#74839a'}

# The colour of each glyph's highlight; tools that have a painted fallback tile use its colour.
COLOUR = {
    'home': '#2f7de1', 'text': '#2f7de1', 'folder': '#e3a21a', 'folder_merge': '#d97a1e',
    'binary': '#6c5ce7', 'merge': '#8e44ad', 'table': '#27ae60', 'image': '#e84393',
    'sync': '#1e9fd4', 'git': '#f05d23', 'archive': '#8e44ad', 'registry': '#3867d6',
    'checksum': '#16a085', 'tools': '#607d8b', 'clipboard': '#c0842b', 'duplicate': '#d35400',
    'snapshot': '#2980b9', 'env': '#27ae60', 'disk': '#34495e', 'services': '#7f8c8d',
    'startup': '#c0392b', 'capture': '#2f7de1', 'sftp': '#2c3e50', 'mp3': '#e74c3c', 'version': '#4a6fa5',
    'archbrowse': '#9b59b6',
    'arrow_left': '#2f7de1', 'arrow_right': '#2f7de1', 'edit': '#e67e22', 'all': '#2f7de1',
    'diff': '#e74c3c', 'same': '#27ae60', 'minor': '#e3a21a', 'save': '#2f7de1',
    'export': '#27ae60', 'rules': '#27ae60', 'format': '#2f7de1', 'refresh': '#1e9fd4',
    'swap': '#2f7de1', 'cancel': '#e74c3c', 'actions': '#e0a800', 'legend': '#2f7de1',
    'expand': '#2f7de1', 'collapse': '#2f7de1', 'new': '#27ae60', 'drawer': '#2f7de1',
    'compare': '#2f7de1', 'prev_diff': '#e74c3c', 'next_diff': '#e74c3c', 'open': '#e3a21a',
    'zoomin': '#2f7de1', 'zoomout': '#2f7de1', 'fit': '#2f7de1', 'play': '#27ae60',
    'page': '#2f7de1', 'tag': '#e3a21a',
}


def rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))


def hex_of(values):
    return '#' + ''.join(f'{max(0, min(255, round(v))):02x}' for v in values)


def mix(colour, other, amount):
    a, b = rgb(colour), rgb(other)
    return hex_of(x + (y - x) * amount for x, y in zip(a, b))


def luminance(colour):
    r, g, b = (c / 255 for c in rgb(colour))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def accent_for(glyph, theme):
    """The highlight colour, kept readable against the theme's background."""
    colour = COLOUR[glyph]
    if theme == 'dark':
        # Lift dark colours until they stand out on the dark grey window colour.
        colour = mix(colour, '#ffffff', 0.25)
        while luminance(colour) < 0.42:
            colour = mix(colour, '#ffffff', 0.15)
    elif theme == 'neutral':
        # Between the two backgrounds: neither too dark for the dark one nor too light for the light.
        while luminance(colour) < 0.3:
            colour = mix(colour, '#ffffff', 0.15)
    return colour


def glyph_body(glyph, ink, accent, stroke_scale=1.0):
    text = (GLYPHS / f'{glyph}.svg').read_text(encoding='utf-8')
    body = re.search(r'<g .*</g>', text, re.S).group(0)
    body = body.replace('#000000', ink).replace('#ff0000', accent)
    if stroke_scale != 1.0:
        body = re.sub(r'stroke-width="([0-9.]+)"',
                      lambda m: f'stroke-width="{float(m.group(1)) * stroke_scale:g}"', body)
    return body


def svg(size, content):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="0 0 {size} {size}">\n{content}\n</svg>\n')


def line_icon(glyph, theme):
    return svg(20, glyph_body(glyph, INK[theme], accent_for(glyph, theme)))


def tile_background(colour, x, y, side, radius, theme, gradient_id):
    top, bottom = mix(colour, '#ffffff', 0.14), mix(colour, '#000000', 0.10)
    parts = [f'<defs><linearGradient id="{gradient_id}" x1="0" y1="0" x2="0" y2="1">'
             f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
             f'</linearGradient></defs>']
    if theme == 'light':
        # A soft shadow under the tile lifts it off a light page.
        parts.append(f'<rect x="{x}" y="{y + side * 0.03:g}" width="{side}" height="{side}" '
                     f'rx="{radius}" fill="#000000" fill-opacity="0.14"/>')
    parts.append(f'<rect x="{x}" y="{y}" width="{side}" height="{side}" rx="{radius}" '
                 f'fill="url(#{gradient_id})"/>')
    if theme == 'dark':
        # A light rim keeps dark tiles apart from a dark page.
        parts.append(f'<rect x="{x + 0.5:g}" y="{y + 0.5:g}" width="{side - 1:g}" height="{side - 1:g}" '
                     f'rx="{radius - 0.5:g}" fill="none" stroke="#ffffff" stroke-opacity="0.22"/>')
    return '\n'.join(parts)


def tile_icon(glyph, theme, colour=None):
    colour = colour or COLOUR[glyph]
    glyph_svg = glyph_body(glyph, '#ffffff', mix(colour, '#ffffff', 0.62))
    return svg(64, tile_background(colour, 4, 3, 56, 13, theme, 'tile') +
               f'\n<g transform="translate(12 11) scale(2)">{glyph_svg}</g>')


def badge_icon(glyph, colour=None):
    colour = colour or COLOUR[glyph]
    glyph_svg = glyph_body(glyph, '#ffffff', mix(colour, '#ffffff', 0.62), stroke_scale=1.45)
    return svg(20, tile_background(colour, 0.5, 0.5, 19, 4.5, 'badge', 'badge') +
               f'\n<g transform="translate(2.5 2.5) scale(0.75)">{glyph_svg}</g>')


def app_icon():
    # Two pages side by side, the left one blue and the right one orange, on a slate tile, with the
    # arrow that copies from one to the other.
    page = ('<rect x="{x}" y="13" width="38" height="50" rx="5" fill="{fill}"/>'
            '<path d="M{a} 25 H{b} M{a} 34 H{b} M{a} 43 H{b} M{a} 52 H{c}" stroke="#ffffff" '
            'stroke-width="4" stroke-linecap="round" stroke-opacity="0.9"/>')
    content = tile_background('#3c4a5f', 4, 4, 88, 18, 'badge', 'app')
    content += page.format(x=12, fill='#2f7de1', a=20, b=42, c=34)
    content += page.format(x=46, fill='#f0932b', a=54, b=76, c=68)
    content += ('<path d="M30 76 H64 M57 69 L64 76 L57 83" fill="none" stroke="#2ecc71" stroke-width="6" '
                'stroke-linecap="round" stroke-linejoin="round"/>')
    return svg(96, content)


# Tool-bar glyphs with a light and a dark variant, by output name (without .png).
THEMED_LINE = {
    'home': 'home', 'text': 'text', 'folder': 'folder', 'folder_merge': 'folder_merge',
    'binary': 'binary', 'merge': 'merge', 'table': 'table', 'image': 'image', 'sync': 'sync',
    'git': 'git', 'archive': 'archive', 'registry': 'registry', 'checksum': 'checksum',
    'tools': 'tools', 'clipboard': 'clipboard', 'duplicate': 'duplicate',
    'arrow_left': 'arrow_left', 'arrow_right': 'arrow_right',
    'edit': 'edit', 'all': 'all', 'diff': 'diff', 'same': 'same', 'text/minor': 'minor',
    'save': 'save', 'export': 'export', 'rules': 'rules', 'format': 'format',
    'folder/refresh': 'refresh', 'swap': 'swap', 'cancel': 'cancel', 'actions': 'actions',
    'legend': 'legend', 'expand': 'expand', 'collapse': 'collapse',
    'compare': 'compare', 'prev_diff': 'prev_diff', 'next_diff': 'next_diff', 'open': 'open',
    'text/reload': 'refresh', 'text/export': 'export', 'text/actions': 'actions',
    'text/rules': 'rules', 'text/format': 'format',
    'zoomin': 'zoomin', 'zoomout': 'zoomout', 'fit': 'fit', 'play': 'play',
}
# Theme-neutral line icons directly in the icon folder.
NEUTRAL_LINE = {
    'snapshot': 'snapshot', 'env': 'env', 'disk': 'disk', 'services': 'services',
    'startup': 'startup', 'sftp': 'sftp', 'new': 'new', 'drawer': 'drawer',
    'arrow_left': 'arrow_left', 'arrow_right': 'arrow_right',
    'compare': 'compare', 'prev_diff': 'prev_diff', 'next_diff': 'next_diff', 'open': 'open',
    'zoomin': 'zoomin', 'zoomout': 'zoomout', 'fit': 'fit', 'swap': 'swap',
    'play': 'play', 'all': 'all', 'diff': 'diff', 'same': 'same', 'refresh': 'refresh',
    'capture': 'capture', 'load': 'open', 'save': 'save',
    # The MP3 compare's property groups: the file, its tags, its audio, its tag blocks.
    'page': 'page', 'tag': 'tag', 'audio': 'mp3',
}
# Home icons, by output name: (glyph, tile colour).
HOME = {
    'home_text': ('text', None), 'home_folder': ('folder', None),
    'home_folder_merge': ('folder_merge', None), 'home_binary': ('binary', None),
    'home_merge': ('merge', None), 'home_table': ('table', None), 'home_image': ('image', None),
    'home_folder_sync': ('sync', None), 'home_git': ('git', None), 'home_archive': ('archive', None),
    'home_registry': ('registry', None), 'home_checksum': ('checksum', None),
    'home_mp3': ('mp3', None), 'home_version': ('version', None),
    'home_archbrowse': ('archbrowse', None), 'home_duplicate': ('duplicate', None),
    'home_snapshot': ('snapshot', None), 'home_env': ('env', None), 'home_disk': ('disk', None),
    'home_service': ('services', None), 'home_startup': ('startup', None), 'home_sftp': ('sftp', None),
}
# The large theme-neutral Home images (home/<name>.png).
LARGE_HOME = {
    'TextCompare': 'text', 'FolderCompare': 'folder', 'FolderMerger': 'folder_merge',
    'HexCompare': 'binary', 'TextMerger': 'merge', 'TableCompare': 'table',
    'ImageCompare': 'image', 'FolderSync': 'sync', 'RegistryCompare': 'registry',
    'MP3Compare': 'mp3', 'VersionCompare': 'version',
}
# Session-tree badges: sessions/<name>.ico for the first eleven, sessions/<name>.png for the rest.
SESSION_ICO = {
    'FolderCompare': 'folder', 'FolderMerge': 'folder_merge', 'FolderSync': 'sync',
    'TextCompare': 'text', 'TextMerge': 'merge', 'TableCompare': 'table', 'HexCompare': 'binary',
    'MP3Compare': 'mp3', 'ImageCompare': 'image', 'RegistryCompare': 'registry',
    'VersionCompare': 'version',
}
SESSION_PNG = {
    'git': 'git', 'archive': 'archive', 'checksum': 'checksum', 'duplicate': 'duplicate',
    'snapshot': 'snapshot', 'sftp': 'sftp', 'env': 'env', 'disk': 'disk', 'services': 'services',
    'startup': 'startup',
}
# The "New session" menu: 24/<name>_24x24_32bit.ico.
MENU_ICO = dict(SESSION_ICO, **{
    'GitCompare': 'git', 'ArchiveCompare': 'archive', 'Checksum': 'checksum',
    'DuplicateFinder': 'duplicate', 'FolderSnapshot': 'snapshot', 'EnvironmentCompare': 'env',
    'DiskUsage': 'disk', 'ServicesSnapshot': 'services', 'StartupSnapshot': 'startup',
    'SftpCompare': 'sftp',
})

LINE_PX = 40      # shown at 20: twice the size scales down cleanly
NEUTRAL_SMALL_PX = 32
ARROW_PX = 24     # the copy-arrow strip draws them at 12
HOME_PX = 64
LARGE_HOME_PX = 128
BADGE_PNG_PX = 32
BADGE_ICO_PX = '16,24,32,48'
MENU_ICO_PX = '16,24,48'
APP_PX = 128


# The folder compare's status pictures: a folder or a page filled in the colour of its status,
# with the neutral ink outline, readable on both themes; and the two marks of the centre column.
STATUS_PX = 32    # shown at 16 in the trees and 24 in the legend
STATUS_COLOUR = {
    'equal': '#b9c0ca', 'modified': '#d04a4a', 'leftonly': '#4a78d0', 'rightonly': '#3fae4f',
    'unique': '#3fae4f', 'filtered': '#9460c0',
}
FOLDER_SHAPE = 'M2.5 5.5 H8 L9.5 7.5 H17.5 V15.5 H2.5 Z'
PAGE_SHAPE = 'M5 2.5 H11.5 L15 6 V17.5 H5 Z M11.5 2.5 V6 H15'


def status_shape(shape, colour, side=None):
    ink = INK['neutral']
    body = f'<path d="{shape}" fill="{colour}" stroke="{ink}" stroke-width="1.2" stroke-linejoin="round"/>'
    if side:
        # Which side's copy of a folder pair this is: a dark band on that edge.
        x = 3.4 if side == 'left' else 14.6
        body += f'<path d="M{x} 9 V14.5" stroke="{ink}" stroke-width="1.6" stroke-linecap="round"/>'
    return svg(20, body)


def status_mark(equal):
    if equal:
        body = '<path d="M5 8 H15 M5 12 H15" stroke="#3fae4f" stroke-width="2" stroke-linecap="round"/>'
    else:
        body = ('<path d="M5 8 H15 M5 12 H15 M12.5 4.5 L7.5 15.5" stroke="#d04a4a" stroke-width="2" '
                'stroke-linecap="round"/>')
    return svg(20, body)


def status_jobs():
    for key, colour in STATUS_COLOUR.items():
        yield status_shape(FOLDER_SHAPE, colour), f'folder_{key}.png', STATUS_PX
        yield status_shape(PAGE_SHAPE, colour), f'file_{key}.png', STATUS_PX
    for side in ('left', 'right'):
        yield status_shape(FOLDER_SHAPE, STATUS_COLOUR['equal'], side), f'folder_{side}_same.png', STATUS_PX
        yield status_shape(FOLDER_SHAPE, STATUS_COLOUR['modified'], side), f'folder_{side}_mixed.png', STATUS_PX
    yield status_mark(True), 'status_equal.png', STATUS_PX
    yield status_mark(False), 'status_not_equal.png', STATUS_PX


def jobs():
    """(svg text, output path relative to resources/icons, sizes)"""
    for theme in ('light', 'dark'):
        for name, glyph in THEMED_LINE.items():
            yield line_icon(glyph, theme), f'{theme}/{name}.png', LINE_PX
        for name, (glyph, colour) in HOME.items():
            yield tile_icon(glyph, theme, colour), f'{theme}/{name}.png', HOME_PX
    for name, glyph in NEUTRAL_LINE.items():
        size = {'new': NEUTRAL_SMALL_PX, 'drawer': NEUTRAL_SMALL_PX,
                'arrow_left': ARROW_PX, 'arrow_right': ARROW_PX}.get(name, LINE_PX)
        yield line_icon(glyph, 'neutral'), f'{name}.png', size
    for name, glyph in LARGE_HOME.items():
        yield tile_icon(glyph, 'light'), f'home/{name}.png', LARGE_HOME_PX
    for name, glyph in SESSION_ICO.items():
        yield badge_icon(glyph), f'sessions/{name}.ico', BADGE_ICO_PX
    for name, glyph in SESSION_PNG.items():
        yield badge_icon(glyph), f'sessions/{name}.png', BADGE_PNG_PX
    for name, glyph in MENU_ICO.items():
        yield badge_icon(glyph), f'24/{name}_24x24_32bit.ico', MENU_ICO_PX
    yield app_icon(), 'app.png', APP_PX
    yield from status_jobs()


def build_renderer():
    subprocess.run(['cmake', '-S', str(RENDER_SRC), '-B', str(RENDER_BUILD), '-DCMAKE_BUILD_TYPE=Release'],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(['cmake', '--build', str(RENDER_BUILD)], check=True, stdout=subprocess.DEVNULL)
    return RENDER_BUILD / 'iconrender'


def main():
    renderer = build_renderer()
    lines = []
    with tempfile.TemporaryDirectory() as work:
        for index, (text, output, sizes) in enumerate(jobs()):
            source = pathlib.Path(work) / f'{index}.svg'
            source.write_text(text, encoding='utf-8')
            target = OUT / output
            target.parent.mkdir(parents=True, exist_ok=True)
            lines.append(f'{source} {target} {sizes}')
            print(output)
        env = dict(os.environ, QT_QPA_PLATFORM='offscreen')
        subprocess.run([str(renderer)], input='\n'.join(lines), text=True, check=True, env=env)
    return 0


if __name__ == '__main__':
    sys.exit(main())
