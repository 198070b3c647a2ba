"""Parts for drawing people in the story's flat style (see ../STYLE.md).

Every figure is drawn in a 600 x 900 frame, standing on the ground line y = 868 (its shadow), the
same frame as Screen12_RedFlashLady, so pictures can place several figures with one transform
each. Adults are about 4.5 heads tall; children stand on the same ground, about two thirds as
tall, with a slightly larger head for their size.

A figure is described by a dict (see `figure`); the pictures of screens 39 to 49 are built from
these parts by screens39_49.py.
"""

NAVY = '#1F3A5F'
WHITE = '#FFFFFF'
OFF_WHITE = '#FFF8EE'
LIGHT_GREY = '#E6E6E6'
TEAL, TEAL_DARK = '#2A9D8F', '#217E73'
SOFT_BLUE = '#8ECAE6'
YELLOW, YELLOW_DARK = '#E9C46A', '#D4A94A'
ORANGE = '#F4A261'
CORAL, CORAL_LIGHT, CORAL_DARK = '#E76F51', '#F4B09C', '#B5472F'
RED, RED_DARK = '#D62828', '#A81E1E'
DEEP_BLUE, DEEP_BLUE_SHADE = '#3D5A80', '#2F4866'
METAL = '#8C8C8C'
HAIR_DARK = '#3B2A20'
HAIR_GREY, HAIR_GREY_SHADE = '#D9D9D9', '#A6A6A6'
HAIR_GINGER = '#B5472F'
GERM, GERM_LIGHT = '#7FB069', '#A7C957'

SKINS = {
    'light': ('#F1C27D', '#D9A55F', '#B07A3E'),
    'medium': ('#C68642', '#A86D33', '#8A5526'),
    'deep': ('#8D5524', '#6E3F19', '#5A3212'),
}

# Body proportions in the 600 x 900 frame.
ADULT = dict(head=(300, 200), head_r=(74, 82), shoulder_y=312, shoulders=(236, 364), waist_y=530,
             hem_y=720, hip_y=545, ankle_y=838, hips=(262, 338), arm_len=250)
CHILD = dict(head=(300, 404), head_r=(70, 76), shoulder_y=506, shoulders=(248, 352), waist_y=660,
             hem_y=720, hip_y=668, ankle_y=842, hips=(272, 328), arm_len=170, shoe=0.78)


def _pts(points):
    return 'M%g %g' % points[0] + ''.join(' L%g %g' % p for p in points[1:])


def shadow(cx=300, cy=868, rx=140):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="13" fill="{NAVY}" opacity="0.16"/>'


# ---- arms

def arm(points, skin, sleeve, sleeve_len=70, hand_r=(27, 30), thumb=None, front=True):
    """A mitten arm along `points` (shoulder, elbow, ..., wrist) with a sleeve over its first
    `sleeve_len` px. `thumb` is the thumb's angle in degrees (None: no thumb drawn)."""
    s, _, crease = SKINS[skin]
    hx, hy = points[-1]
    d = _pts(points)
    out = [f'<g fill="none" stroke-linecap="round" stroke-linejoin="round">',
           f'<path d="{d}" stroke="{NAVY}" stroke-width="56"/>',
           f'<ellipse cx="{hx}" cy="{hy}" rx="{hand_r[0]}" ry="{hand_r[1]}" fill="{NAVY}" stroke="{NAVY}" stroke-width="12"/>',
           f'<path d="{d}" stroke="{s}" stroke-width="42"/>',
           f'<ellipse cx="{hx}" cy="{hy}" rx="{hand_r[0]}" ry="{hand_r[1]}" fill="{s}"/>']
    if sleeve:
        # the sleeve: the first stretch of the arm drawn again, thicker, in the top's colour
        out.append(f'<path d="{d}" stroke="{NAVY}" stroke-width="62" stroke-dasharray="{sleeve_len} 9999"/>')
        out.append(f'<path d="{d}" stroke="{sleeve}" stroke-width="50" stroke-dasharray="{sleeve_len - 3} 9999"/>')
    if thumb is not None:
        import math
        a = math.radians(thumb)
        tx, ty = hx + 20 * math.cos(a), hy + 20 * math.sin(a)
        out.append(f'<ellipse cx="{tx:.1f}" cy="{ty:.1f}" rx="9" ry="16" fill="{s}" stroke="{NAVY}" '
                   f'stroke-width="5" transform="rotate({thumb - 90:.0f} {tx:.1f} {ty:.1f})"/>')
    out.append(f'<path d="M{hx - 10} {hy + 14} Q{hx} {hy + 19} {hx + 10} {hy + 14}" stroke="{crease}" stroke-width="4"/>')
    out.append('</g>')
    return '\n'.join(out)


# ---- heads

def _hair_back(style, colour, cx, cy, rx, ry):
    if style == 'bun':
        return (f'<circle cx="{cx}" cy="{cy - ry - 44}" r="40" fill="{colour}"/>'
                f'<path d="M{cx - 80} {cy + 14} C {cx - 90} {cy - 76} {cx - 44} {cy - 110} {cx} {cy - 110} '
                f'C {cx + 44} {cy - 110} {cx + 90} {cy - 76} {cx + 80} {cy + 14} Z" fill="{colour}"/>')
    if style == 'long':
        return (f'<path d="M{cx - 86} {cy + 90} C {cx - 100} {cy - 70} {cx - 50} {cy - 108} {cx} {cy - 108} '
                f'C {cx + 50} {cy - 108} {cx + 100} {cy - 70} {cx + 86} {cy + 90} Q {cx} {cy + 110} {cx - 86} {cy + 90} Z" fill="{colour}"/>')
    if style == 'pigtails':
        return (f'<circle cx="{cx - rx - 18}" cy="{cy - 40}" r="30" fill="{colour}"/>'
                f'<circle cx="{cx + rx + 18}" cy="{cy - 40}" r="30" fill="{colour}"/>')
    if style == 'curly':
        bumps = ''.join(f'<circle cx="{cx + dx}" cy="{cy + dy}" r="{r}" fill="{colour}"/>'
                        for dx, dy, r in ((-62, -40, 30), (-40, -74, 32), (0, -88, 34), (40, -74, 32),
                                          (62, -40, 30), (-70, -6, 22), (70, -6, 22)))
        return bumps
    return ''


def _hair_front(style, colour, cx, cy, rx, ry):
    if style in ('bun', 'long'):
        return (f'<path d="M{cx - 68} {cy - 32} C {cx - 60} {cy - 70} {cx - 30} {cy - 84} {cx} {cy - 84} '
                f'C {cx + 30} {cy - 84} {cx + 60} {cy - 70} {cx + 68} {cy - 32} '
                f'C {cx + 50} {cy - 54} {cx + 26} {cy - 64} {cx} {cy - 64} C {cx - 26} {cy - 64} {cx - 50} {cy - 54} {cx - 68} {cy - 32} Z" fill="{colour}"/>')
    if style == 'short':
        return (f'<path d="M{cx - 76} {cy - 12} C {cx - 84} {cy - 76} {cx - 44} {cy - 106} {cx + 2} {cy - 106} '
                f'C {cx + 48} {cy - 106} {cx + 86} {cy - 76} {cx + 76} {cy - 12} C {cx + 68} {cy - 40} {cx + 42} {cy - 56} {cx + 2} {cy - 56} '
                f'C {cx - 40} {cy - 56} {cx - 66} {cy - 40} {cx - 76} {cy - 12} Z" fill="{colour}"/>'
                f'<path d="M{cx - 66} {cy - 40} C {cx - 54} {cy - 68} {cx - 30} {cy - 76} {cx - 10} {cy - 74} '
                f'C {cx - 28} {cy - 64} {cx - 44} {cy - 50} {cx - 54} {cy - 26} Z" fill="{colour}"/>')
    if style == 'curly':
        return (f'<path d="M{cx - 70} {cy - 20} C {cx - 70} {cy - 70} {cx - 36} {cy - 92} {cx} {cy - 92} '
                f'C {cx + 36} {cy - 92} {cx + 70} {cy - 70} {cx + 70} {cy - 20} C {cx + 50} {cy - 46} {cx + 30} {cy - 54} {cx} {cy - 54} '
                f'C {cx - 30} {cy - 54} {cx - 50} {cy - 46} {cx - 70} {cy - 20} Z" fill="{colour}"/>')
    if style == 'pigtails':
        return (f'<path d="M{cx - 70} {cy - 10} C {cx - 74} {cy - 66} {cx - 36} {cy - 90} {cx} {cy - 90} '
                f'C {cx + 36} {cy - 90} {cx + 74} {cy - 66} {cx + 70} {cy - 10} C {cx + 56} {cy - 44} {cx + 30} {cy - 52} {cx + 6} {cy - 50} '
                f'L {cx} {cy - 62} L {cx - 6} {cy - 50} C {cx - 30} {cy - 52} {cx - 56} {cy - 44} {cx - 70} {cy - 10} Z" fill="{colour}"/>')
    if style == 'bald':
        return (f'<path d="M{cx - 76} {cy + 10} C {cx - 80} {cy - 30} {cx - 70} {cy - 44} {cx - 56} {cy - 50} '
                f'C {cx - 52} {cy - 30} {cx - 58} {cy - 10} {cx - 60} {cy + 12} Z" fill="{colour}"/>'
                f'<path d="M{cx + 76} {cy + 10} C {cx + 80} {cy - 30} {cx + 70} {cy - 44} {cx + 56} {cy - 50} '
                f'C {cx + 52} {cy - 30} {cx + 58} {cy - 10} {cx + 60} {cy + 12} Z" fill="{colour}"/>')
    return ''


def face(expr, cx, cy, hair, skin, glasses=False):
    """Brows, eyes, nose and mouth. cx, cy: the centre of the face ellipse."""
    _, _, crease = SKINS[skin]
    ex, ey = 28, cy
    out = []
    brow = hair if hair not in (HAIR_GREY,) else '#8C8C8C'
    if expr in ('smile', 'open', 'neutral'):
        out.append(f'<path d="M{cx - ex - 16} {ey - 26} Q{cx - ex} {ey - 36} {cx - ex + 16} {ey - 28} '
                   f'M{cx + ex - 16} {ey - 28} Q{cx + ex} {ey - 36} {cx + ex + 16} {ey - 26}" fill="none" stroke="{brow}" stroke-width="7" stroke-linecap="round"/>')
    elif expr in ('worried', 'ill', 'cough', 'breathless', 'confused', 'shiver'):
        out.append(f'<path d="M{cx - ex - 18} {ey - 20} L{cx - ex + 12} {ey - 32} M{cx + ex + 18} {ey - 20} L{cx + ex - 12} {ey - 32}" '
                   f'fill="none" stroke="{brow}" stroke-width="7" stroke-linecap="round"/>')
    if expr == 'sneeze':
        out.append(f'<path d="M{cx - ex - 14} {ey - 2} L{cx - ex + 12} {ey + 6} L{cx - ex - 12} {ey + 14} '
                   f'M{cx + ex + 14} {ey - 2} L{cx + ex - 12} {ey + 6} L{cx + ex + 12} {ey + 14}" fill="none" stroke="{NAVY}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>')
        out.append(f'<path d="M{cx - ex - 16} {ey - 24} L{cx - ex + 12} {ey - 18} M{cx + ex + 16} {ey - 24} L{cx + ex - 12} {ey - 18}" '
                   f'fill="none" stroke="{brow}" stroke-width="7" stroke-linecap="round"/>')
    elif expr == 'confused':
        out.append(f'<ellipse cx="{cx - ex}" cy="{ey}" rx="9" ry="10" fill="{NAVY}"/>')
        out.append(f'<path d="M{cx + ex - 10} {ey} a10 10 0 1 1 10 10" fill="none" stroke="{NAVY}" stroke-width="5" stroke-linecap="round"/>')
    elif expr in ('ill', 'shiver'):
        # heavy lids
        for sx in (-1, 1):
            x = cx + sx * ex
            out.append(f'<ellipse cx="{x}" cy="{ey + 2}" rx="9" ry="9" fill="{NAVY}"/>')
            out.append(f'<path d="M{x - 13} {ey - 2} Q{x} {ey - 12} {x + 13} {ey - 2} L{x + 13} {ey - 10} L{x - 13} {ey - 10} Z" fill="{SKINS[skin][0]}"/>')
            out.append(f'<path d="M{x - 13} {ey - 2} Q{x} {ey - 10} {x + 13} {ey - 2}" fill="none" stroke="{NAVY}" stroke-width="5" stroke-linecap="round"/>')
    elif expr == 'cough':
        out.append(f'<path d="M{cx - ex - 12} {ey + 2} Q{cx - ex} {ey - 8} {cx - ex + 12} {ey + 2} '
                   f'M{cx + ex - 12} {ey + 2} Q{cx + ex} {ey - 8} {cx + ex + 12} {ey + 2}" fill="none" stroke="{NAVY}" stroke-width="6" stroke-linecap="round"/>')
    else:
        for sx in (-1, 1):
            x = cx + sx * ex
            out.append(f'<ellipse cx="{x}" cy="{ey}" rx="9" ry="10" fill="{NAVY}"/>')
            out.append(f'<circle cx="{x + 3}" cy="{ey - 4}" r="3" fill="{WHITE}"/>')
    if glasses:
        out.append(f'<g fill="{WHITE}" fill-opacity="0.25" stroke="{NAVY}" stroke-width="6">'
                   f'<circle cx="{cx - ex}" cy="{ey}" r="22"/><circle cx="{cx + ex}" cy="{ey}" r="22"/></g>'
                   f'<path d="M{cx - 6} {ey - 2} Q{cx} {ey - 8} {cx + 6} {ey - 2}" fill="none" stroke="{NAVY}" stroke-width="5"/>')
    # nose
    out.append(f'<path d="M{cx - 4} {ey + 18} Q{cx} {ey + 24} {cx + 4} {ey + 18}" fill="none" stroke="{crease}" stroke-width="5" stroke-linecap="round"/>')
    my = cy + 46
    if expr == 'smile':
        out.append(f'<path d="M{cx - 22} {my - 4} Q{cx} {my + 16} {cx + 22} {my - 4}" fill="none" stroke="{NAVY}" stroke-width="6" stroke-linecap="round"/>')
    elif expr == 'open':
        out.append(f'<path d="M{cx - 22} {my - 6} Q{cx} {my - 2} {cx + 22} {my - 6} Q{cx + 18} {my + 18} {cx} {my + 18} Q{cx - 18} {my + 18} {cx - 22} {my - 6} Z" fill="{NAVY}"/>'
                   f'<path d="M{cx - 10} {my + 11} Q{cx} {my + 6} {cx + 10} {my + 11} Q{cx} {my + 17} {cx - 10} {my + 11} Z" fill="{CORAL}"/>')
    elif expr == 'neutral':
        out.append(f'<path d="M{cx - 14} {my} Q{cx} {my + 6} {cx + 14} {my}" fill="none" stroke="{NAVY}" stroke-width="6" stroke-linecap="round"/>')
    elif expr in ('worried', 'ill', 'confused', 'shiver'):
        out.append(f'<path d="M{cx - 24} {my + 4} Q{cx - 12} {my - 8} {cx} {my} Q{cx + 12} {my + 8} {cx + 24} {my - 4}" fill="none" stroke="{NAVY}" stroke-width="6" stroke-linecap="round"/>')
    elif expr in ('cough', 'breathless', 'sneeze'):
        out.append(f'<ellipse cx="{cx}" cy="{my + 4}" rx="14" ry="{12 if expr == "breathless" else 10}" fill="{NAVY}"/>')
    return '\n'.join(out)


def head(cx, cy, skin, hair_style, hair, expr, rx=74, ry=82, glasses=False, pale=False, cheeks=True,
         band=None):
    s, shade, crease = SKINS[skin]
    out = []
    # outline underlay of the head and hair
    out.append(f'<g fill="{NAVY}" stroke="{NAVY}" stroke-width="12" stroke-linejoin="round">')
    out.append(_hair_back(hair_style, NAVY, cx, cy, rx, ry))
    out.append(f'<circle cx="{cx - rx - 2}" cy="{cy + 6}" r="15"/><circle cx="{cx + rx + 2}" cy="{cy + 6}" r="15"/>')
    out.append(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}"/>')
    out.append(_hair_front(hair_style, NAVY, cx, cy, rx, ry))
    out.append('</g>')
    out.append(_hair_back(hair_style, hair, cx, cy, rx, ry))
    if band:
        out.append(f'<path d="M{cx - 38} {cy - ry - 30} Q{cx} {cy - ry - 46} {cx + 38} {cy - ry - 30}" fill="none" stroke="{band}" stroke-width="10" stroke-linecap="round"/>')
    out.append(f'<circle cx="{cx - rx - 2}" cy="{cy + 6}" r="15" fill="{s}"/><circle cx="{cx + rx + 2}" cy="{cy + 6}" r="15" fill="{s}"/>')
    out.append(f'<circle cx="{cx - rx}" cy="{cy + 7}" r="6" fill="{shade}"/><circle cx="{cx + rx}" cy="{cy + 7}" r="6" fill="{shade}"/>')
    out.append(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{s}"/>')
    if pale:
        out.append(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{WHITE}" opacity="0.3"/>')
    out.append(_hair_front(hair_style, hair, cx, cy, rx, ry))
    if cheeks:
        c = CORAL if not pale else SOFT_BLUE
        out.append(f'<circle cx="{cx - 48}" cy="{cy + 30}" r="12" fill="{c}" opacity="0.35"/>'
                   f'<circle cx="{cx + 48}" cy="{cy + 30}" r="12" fill="{c}" opacity="0.35"/>')
    out.append(face(expr, cx, cy, hair, skin, glasses))
    return '\n'.join(out)


def sweat_drop(x, y, s=1.0):
    return (f'<path transform="translate({x} {y}) scale({s})" d="M0 -30 C 4 -18 14 -10 14 0 A 14 14 0 0 1 -14 0 '
            f'C -14 -10 -4 -18 0 -30 Z" fill="{SOFT_BLUE}" stroke="{NAVY}" stroke-width="5" stroke-linejoin="round"/>')


# ---- bodies

def body_dress(P, skin, dress, dress_shade, shoes, dots=True, belt=ORANGE):
    s, shade, _ = SKINS[skin]
    cx = 300
    sy, wy, hy, ay = P['shoulder_y'], P['waist_y'], P['hem_y'], P['ankle_y']
    l, r = P['hips']
    hx, hyy = P['head']
    neck_top = hyy + P['head_r'][1] - 20
    dress_d = (f'M{cx - 78} {sy + 18} C {cx - 78} {sy + 6} {cx - 68} {sy} {cx - 54} {sy - 2} L {cx - 18} {sy - 6} '
               f'C {cx - 10} {sy + 10} {cx + 10} {sy + 10} {cx + 18} {sy - 6} L {cx + 54} {sy - 2} '
               f'C {cx + 68} {sy} {cx + 78} {sy + 6} {cx + 78} {sy + 18} L {cx + 72} {wy} L {cx + 112} {hy} '
               f'C {cx + 60} {hy + 18} {cx - 60} {hy + 18} {cx - 112} {hy} L {cx - 72} {wy} Z')
    out = [f'<g fill="{NAVY}" stroke="{NAVY}" stroke-width="12" stroke-linejoin="round" stroke-linecap="round">',
           f'<rect x="{cx - 20}" y="{neck_top}" width="40" height="{sy - neck_top + 12}" rx="10"/>',
           f'<path d="M{l} {hy - 20} V{ay} M{r} {hy - 20} V{ay}" stroke-width="52"/>',
           _shoe(l, ay, -1, NAVY, P.get('shoe', 1.0)), _shoe(r, ay, 1, NAVY, P.get('shoe', 1.0)),
           f'<path d="{dress_d}"/>', '</g>',
           f'<path d="M{l} {hy - 20} V{ay} M{r} {hy - 20} V{ay}" stroke="{s}" stroke-width="40" stroke-linecap="round"/>',
           _shoe(l, ay, -1, shoes, P.get('shoe', 1.0)), _shoe(r, ay, 1, shoes, P.get('shoe', 1.0)),
           f'<path d="{dress_d}" fill="{dress}"/>',
           f'<path d="M{cx - 72} {wy - 10} H{cx + 72} L{cx + 74} {wy + 10} H{cx - 74} Z" fill="{belt}"/>',
           f'<path d="M{cx + 30} {wy + 10} L{cx + 44} {hy + 8} C {cx + 70} {hy + 6} {cx + 94} {hy + 4} {cx + 112} {hy} L {cx + 74} {wy + 10} Z" fill="{dress_shade}"/>',
           f'<rect x="{cx - 20}" y="{neck_top}" width="40" height="{sy - neck_top + 12}" rx="10" fill="{s}"/>',
           f'<rect x="{cx - 20}" y="{neck_top}" width="40" height="{(sy - neck_top) * 0.55:.0f}" fill="{shade}"/>',
           f'<path d="M{cx - 24} {sy - 4} C {cx - 14} {sy + 16} {cx + 14} {sy + 16} {cx + 24} {sy - 4}" fill="none" stroke="{NAVY}" stroke-width="6" stroke-linecap="round"/>']
    if dots:
        out.append(f'<g fill="{OFF_WHITE}" opacity="0.8">' + ''.join(
            f'<circle cx="{cx + dx}" cy="{wy + dy}" r="7"/>'
            for dx, dy in ((-50, 70), (0, 110), (-38, 160), (20, 60), (50, 150), (-72, 130))) + '</g>')
    return '\n'.join(out)


def body_trousers(P, skin, top, top_shade, trousers, trousers_shade, shoes, collar=True):
    s, shade, _ = SKINS[skin]
    cx = 300
    sy, hipy, ay = P['shoulder_y'], P['hip_y'], P['ankle_y']
    l, r = P['hips']
    hx, hyy = P['head']
    neck_top = hyy + P['head_r'][1] - 20
    w = 80 if P is ADULT else 58
    tw = w - 6
    shirt = (f'M{cx - w} {sy + 18} C {cx - w} {sy + 4} {cx - w + 12} {sy - 2} {cx - w + 26} {sy - 4} L {cx - 22} {sy - 10} '
             f'C {cx - 12} {sy + 10} {cx + 12} {sy + 10} {cx + 22} {sy - 10} L {cx + w - 26} {sy - 4} '
             f'C {cx + w - 12} {sy - 2} {cx + w} {sy + 4} {cx + w} {sy + 18} L {cx + tw} {hipy + 10} '
             f'C {cx + 40} {hipy + 22} {cx - 40} {hipy + 22} {cx - tw} {hipy + 10} Z')
    legs = (f'M{cx - tw} {hipy - 20} H{cx + tw} L{cx + tw - 4} {ay + 6} H{cx + 8} L{cx + 4} {hipy + 70} '
            f'H{cx - 4} L{cx - 8} {ay + 6} H{cx - tw + 4} Z')
    out = [f'<g fill="{NAVY}" stroke="{NAVY}" stroke-width="12" stroke-linejoin="round" stroke-linecap="round">',
           f'<rect x="{cx - 20}" y="{neck_top}" width="40" height="{sy - neck_top + 12}" rx="10"/>',
           f'<path d="{legs}"/>', _shoe(l, ay, -1, NAVY, P.get('shoe', 1.0)), _shoe(r, ay, 1, NAVY, P.get('shoe', 1.0)),
           f'<path d="{shirt}"/>', '</g>',
           f'<path d="{legs}" fill="{trousers}"/>',
           f'<path d="M{cx + tw - 34} {hipy + 20} L{cx + tw - 36} {ay + 6} H{cx + tw - 4} L{cx + tw} {hipy + 20} Z" fill="{trousers_shade}"/>',
           _shoe(l, ay, -1, shoes, P.get('shoe', 1.0)), _shoe(r, ay, 1, shoes, P.get('shoe', 1.0)),
           f'<path d="{shirt}" fill="{top}"/>',
           f'<path d="M{cx + w - 30} {sy - 2} C {cx + w - 10} {sy} {cx + w} {sy + 6} {cx + w} {sy + 18} L {cx + tw} {hipy + 10} '
           f'C {cx + tw - 10} {hipy + 12} {cx + tw - 20} {hipy + 14} {cx + tw - 32} {hipy + 15} Z" fill="{top_shade}"/>',
           f'<rect x="{cx - 20}" y="{neck_top}" width="40" height="{sy - neck_top + 12}" rx="10" fill="{s}"/>',
           f'<rect x="{cx - 20}" y="{neck_top}" width="40" height="{(sy - neck_top) * 0.55:.0f}" fill="{shade}"/>']
    if collar:
        out.append(f'<path d="M{cx - 26} {sy - 8} C {cx - 16} {sy + 14} {cx + 16} {sy + 14} {cx + 26} {sy - 8}" fill="none" stroke="{NAVY}" stroke-width="6" stroke-linecap="round"/>')
    return '\n'.join(out)


def _shoe(x, y, side, colour, k=1.0):
    # side -1: toe to the viewer's left; 1: to the right; k: size (children's shoes are smaller)
    if k != 1.0:
        return f'<g transform="translate({x} {y}) scale({k}) translate({-x} {-y})">{_shoe(x, y, side, colour)}</g>'
    if side < 0:
        d = f'M{x + 28} {y + 4} H{x - 36} Q{x - 52} {y + 6} {x - 52} {y + 20} Q{x - 52} {y + 32} {x - 38} {y + 32} H{x + 22} Q{x + 30} {y + 32} {x + 30} {y + 22} Z'
    else:
        d = f'M{x - 28} {y + 4} H{x + 36} Q{x + 52} {y + 6} {x + 52} {y + 20} Q{x + 52} {y + 32} {x + 38} {y + 32} H{x - 22} Q{x - 30} {y + 32} {x - 30} {y + 22} Z'
    return f'<path d="{d}" fill="{colour}"/>'


# ---- whole figures

def figure(f):
    """A whole figure from a description:
      skin        'light', 'medium' or 'deep'
      build       'adult' or 'child'
      dress       (colour, shade) for a dress, or None for top and trousers
      top, bottom (colour, shade) for top and trousers (or shorts)
      shoes       colour
      hair        (style, colour): 'bun', 'short', 'curly', 'long', 'pigtails', 'bald'
      expr        face: 'smile', 'open', 'neutral', 'worried', 'ill', 'sneeze', 'cough',
                  'breathless', 'confused', 'shiver'
      arms        (viewer-left points, viewer-right points), shoulder first
      thumbs      (angle or None, angle or None)
      glasses, pale, sweat, band (hair band colour), behind (drawn before the body),
      front (drawn after everything)
    """
    P = ADULT if f.get('build', 'adult') == 'adult' else CHILD
    skin = f['skin']
    out = [shadow(rx=140 if P is ADULT else 100)]
    out.append(f.get('behind', ''))
    left, right = f['arms']
    sleeve = (f['dress'] if f.get('dress') else f['top'])[0]
    thumbs = f.get('thumbs', (None, None))
    back_arms = f.get('back_arms', ())
    for i in back_arms:
        pts = (left, right)[i]
        out.append(arm(pts, skin, sleeve, f.get('sleeve_len', 70), thumb=thumbs[i]))
    if f.get('dress'):
        out.append(body_dress(P, skin, f['dress'][0], f['dress'][1], f['shoes'], dots=f.get('dots', True),
                              belt=f.get('belt', ORANGE)))
    else:
        out.append(body_trousers(P, skin, f['top'][0], f['top'][1], f['bottom'][0], f['bottom'][1], f['shoes']))
    out.append(f.get('middle', ''))
    hx, hy = P['head']
    rx, ry = P['head_r']
    style, colour = f['hair']
    out.append(head(hx, hy, skin, style, colour, f['expr'], rx, ry, glasses=f.get('glasses', False),
                    pale=f.get('pale', False), band=f.get('band')))
    for i, pts in enumerate((left, right)):
        if i in back_arms:
            continue
        out.append(arm(pts, skin, sleeve, f.get('sleeve_len', 70), thumb=thumbs[i]))
    if f.get('sweat'):
        out.append(sweat_drop(hx + rx + 18, hy - 50))
    out.append(f.get('front', ''))
    return '\n'.join(x for x in out if x)


def hanging_arms(P=ADULT, spread=16):
    l, r = P['shoulders']
    sy = P['shoulder_y'] + 40
    n = P['arm_len']
    return ([(l, sy), (l - spread, sy + n * 0.5), (l - spread - 4, sy + n)],
            [(r, sy), (r + spread, sy + n * 0.5), (r + spread + 4, sy + n)])


def svg(w, h, comment, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'  <!-- {comment} -->\n{body}\n</svg>\n')


def place(inner, x, y, s=1.0, flip=False):
    """A figure (600 x 900 frame) with its frame's top-left at (x, y), at scale s."""
    if flip:
        return f'<g transform="translate({x + 600 * s:g} {y:g}) scale({-s:g} {s:g})">\n{inner}\n</g>'
    return f'<g transform="translate({x:g} {y:g}) scale({s:g})">\n{inner}\n</g>'
