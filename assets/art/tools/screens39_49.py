#!/usr/bin/env python3
"""Draw the pictures of quizzes 39, 44 and 48 and screens 40 to 49 (see ../LAYOUT-39-49.md).

People come from people.py (one 600 x 900 frame per figure); everything else is drawn here.
Run:  python3 assets/art/tools/screens39_49.py   (it rewrites the SVG files it names)
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from people import *  # noqa: E402,F401,F403

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')


def write(name, w, h, comment, body):
    with open(os.path.join(ART, name + '.svg'), 'w') as f:
        f.write(svg(w, h, comment, body))


def card(x, y, w, h, rx=40, face=OFF_WHITE, line=NAVY, shadow_opacity=0.18):
    """A caption card: face at (x, y) w x h, 6 px outline, flat shadow 8 px below."""
    return (f'<rect x="{x}" y="{y + 8}" width="{w}" height="{h}" rx="{rx}" fill="{NAVY}" opacity="{shadow_opacity}"/>\n'
            f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{face}" stroke="{line}" stroke-width="6"/>')


def plus(cx, cy, arm, width, colour=RED):
    return (f'<path d="M{cx} {cy - arm} V{cy + arm} M{cx - arm} {cy} H{cx + arm}" stroke="{NAVY}" '
            f'stroke-width="{width + 12}" stroke-linecap="round"/>\n'
            f'<path d="M{cx} {cy - arm} V{cy + arm} M{cx - arm} {cy} H{cx + arm}" stroke="{colour}" '
            f'stroke-width="{width}" stroke-linecap="round"/>')


def receiver(cx, cy, s=1.0, colour=WHITE, rot=0):
    """The phone receiver symbol: a curved bar with two pads, about 100 x 100 at s = 1."""
    return (f'<g transform="translate({cx} {cy}) rotate({rot}) scale({s})">'
            f'<path d="M-30 -34 Q-42 10 4 40" fill="none" stroke="{colour}" stroke-width="22" stroke-linecap="round"/>'
            f'<rect x="-50" y="-56" width="34" height="40" rx="12" fill="{colour}" transform="rotate(-18 -33 -36)"/>'
            f'<rect x="-8" y="26" width="40" height="34" rx="12" fill="{colour}" transform="rotate(-18 12 43)"/>'
            f'</g>')


# ---------------------------------------------------------------- sliders (quizzes 39 and 48)

SLIDER_W, SLIDER_H = 860, 64


def slider_parts():
    w, h = SLIDER_W, SLIDER_H
    bar = f'x="6" y="10" width="{w - 12}" height="{h - 24}" rx="{(h - 24) / 2:g}"'
    write('Slider_Track', w, h,
          'Slider track: an off-white groove with a navy outline. The slider element carries it; '
          'Slider_Fill lies on it at the same size and fills from the left.',
          f'<rect {bar} fill="{NAVY}" opacity="0.18" transform="translate(0 6)"/>\n'
          f'<rect {bar} fill="{OFF_WHITE}" stroke="{NAVY}" stroke-width="6"/>\n'
          f'<rect x="24" y="18" width="{w - 48}" height="8" rx="4" fill="{NAVY}" opacity="0.1"/>')
    write('Slider_Fill', w, h,
          'Slider fill: the track filled in teal, drawn over Slider_Track with a horizontal fill.',
          f'<rect {bar} fill="{TEAL}" stroke="{NAVY}" stroke-width="6"/>\n'
          f'<rect x="24" y="18" width="{w - 48}" height="9" rx="4.5" fill="{WHITE}" opacity="0.45"/>')
    write('Slider_Handle', 120, 120,
          'Slider handle (thumb): a white disc with a teal ring and two grip arrows, big enough for a '
          'finger; centred on the track.',
          f'<circle cx="60" cy="66" r="50" fill="{NAVY}"/>\n'
          f'<circle cx="60" cy="58" r="50" fill="{WHITE}" stroke="{NAVY}" stroke-width="6"/>\n'
          f'<circle cx="60" cy="58" r="34" fill="{TEAL}" stroke="{NAVY}" stroke-width="5"/>\n'
          f'<path d="M48 44 L36 58 L48 72 M72 44 L84 58 L72 72" fill="none" stroke="{WHITE}" stroke-width="8" '
          f'stroke-linecap="round" stroke-linejoin="round"/>\n'
          f'<path d="M30 36 Q40 22 58 20" fill="none" stroke="{WHITE}" stroke-width="6" stroke-linecap="round" opacity="0.6"/>')
    write('Slider_ValueBox', 230, 120,
          'Box for the slider\'s value: an off-white card with a teal edge and a tail pointing left at '
          'the track. Value caption centred on the card face (x 30 .. 224, y 6 .. 106).',
          f'<path d="M34 46 L8 60 L34 74 Z" fill="{NAVY}"/>\n'
          f'<rect x="30" y="14" width="194" height="100" rx="26" fill="{NAVY}" opacity="0.18"/>\n'
          f'<rect x="30" y="6" width="194" height="100" rx="26" fill="{OFF_WHITE}" stroke="{NAVY}" stroke-width="6"/>\n'
          f'<path d="M14 60 L34 49 V71 Z" fill="{OFF_WHITE}"/>\n'
          f'<rect x="42" y="92" width="170" height="6" rx="3" fill="{TEAL}"/>')
    ticks = ''.join(f'<rect x="{min(max(i * w / 10 - 3, 0), w - 6):g}" y="4" width="6" height="{26 if i % 5 == 0 else 16}" rx="3" fill="{NAVY}" opacity="{0.55 if i % 5 == 0 else 0.3}"/>'
                    for i in range(11))
    write('Slider_Scale', w, 40,
          'Scale marks under a slider track of the same width: eleven ticks from end to end (where the '
          'handle\'s centre stops), the ends and the middle longer. The end labels are captions.',
          ticks)


# ---------------------------------------------------------------- quiz 39

def calendar():
    cells = []
    for row in range(4):
        for col in range(13):
            x = 22 + col * 15.4
            y = 88 + row * 27
            cells.append(f'<rect x="{x:.1f}" y="{y}" width="11" height="20" rx="3" fill="{CORAL if row == 3 and col == 12 else SOFT_BLUE}"/>')
    write('Screen39_Calendar', 240, 220,
          'Quiz 39: a wall calendar for one year, its 52 weeks as small blocks (4 rows of 13), the '
          'last week picked out in coral.',
          f'<rect x="10" y="34" width="220" height="176" rx="22" fill="{NAVY}" opacity="0.18" transform="translate(0 8)"/>\n'
          f'<rect x="10" y="34" width="220" height="176" rx="22" fill="{WHITE}" stroke="{NAVY}" stroke-width="6"/>\n'
          f'<path d="M13 74 V56 Q13 37 32 37 H208 Q227 37 227 56 V74 Z" fill="{CORAL}"/>\n'
          f'<path d="M10 74 H230" stroke="{NAVY}" stroke-width="6"/>\n'
          f'<g fill="{NAVY}"><rect x="56" y="18" width="16" height="38" rx="8"/><rect x="168" y="18" width="16" height="38" rx="8"/></g>\n'
          f'<g fill="{OFF_WHITE}"><rect x="60" y="22" width="8" height="24" rx="4"/><rect x="172" y="22" width="8" height="24" rx="4"/></g>\n'
          + '\n'.join(cells))


# ---------------------------------------------------------------- screen 40

DONUT = 340
R_OUT, R_IN = 160, 90


def _ring_segment(a0, a1, r0, r1, c=DONUT / 2):
    def p(a, r):
        t = math.radians(a)
        return c + r * math.cos(t), c + r * math.sin(t)
    x0, y0 = p(a0, r1)
    x1, y1 = p(a1, r1)
    x2, y2 = p(a1, r0)
    x3, y3 = p(a0, r0)
    large = 1 if a1 - a0 > 180 else 0
    return (f'M{x0:.1f} {y0:.1f} A{r1} {r1} 0 {large} 1 {x1:.1f} {y1:.1f} L{x2:.1f} {y2:.1f} '
            f'A{r0} {r0} 0 {large} 0 {x3:.1f} {y3:.1f} Z')


def week_wheel():
    seg = 360 / 7
    base = '\n'.join(f'<path d="{_ring_segment(-90 - seg / 2 + k * seg + 2.5, -90 + seg / 2 + k * seg - 2.5, R_IN, R_OUT)}" '
                     f'fill="{LIGHT_GREY}" stroke="{NAVY}" stroke-width="5" stroke-linejoin="round"/>' for k in range(7))
    write('Screen40_Week', DONUT, DONUT,
          'Screen 40: the week as a ring of seven days (light grey), drawn at 340 x 340 with its centre '
          'at the canvas centre. Screen40_Day colours one day; the white centre is Screen40_SideWhite.',
          f'<path d="{_ring_segment(-90, 269.9, R_IN - 4, R_OUT + 4)}" fill="{NAVY}" opacity="0.16" transform="translate(0 8)"/>\n'
          f'<path d="{_ring_segment(-90, 269.9, R_IN - 4, R_OUT + 4)}" fill="{NAVY}"/>\n{base}')
    write('Screen40_Day', DONUT, DONUT,
          'Screen 40: one day of the week ring in coral, at the top; each of the seven is this picture '
          'turned by a seventh of a turn about the canvas centre.',
          f'<path d="{_ring_segment(-90 - seg / 2 + 2.5, -90 + seg / 2 - 2.5, R_IN, R_OUT)}" fill="{CORAL}" '
          f'stroke="{NAVY}" stroke-width="5" stroke-linejoin="round"/>\n'
          f'<path d="{_ring_segment(-90 - seg / 2 + 7, -90 + seg / 2 - 7, R_OUT - 18, R_OUT - 10)}" fill="{WHITE}" opacity="0.45"/>')
    write('Screen40_SideWhite', 200, 200,
          'Screen 40: the white centre of the week ring (two captions on it: a number and "a day").',
          f'<circle cx="100" cy="100" r="90" fill="{WHITE}" stroke="{NAVY}" stroke-width="6"/>')


def crop(inner, x0, w, y0=0, h=900):
    return f'<g transform="translate({-x0} {-y0})">\n{inner}\n</g>'


def screen40_people():
    la, ra = hanging_arms()
    man = figure(dict(skin='light', top=(SOFT_BLUE, '#6FB0D0'), bottom=(DEEP_BLUE, DEEP_BLUE_SHADE),
                      shoes=WHITE, hair=('short', HAIR_GINGER), expr='smile',
                      arms=(la, [(364, 352), (420, 300), (440, 200)]), thumbs=(None, None)))
    write('Screen40_Man', 420, 900,
          'Screen 40: a man (light skin, ginger hair, soft-blue T-shirt) waving; the 600 x 900 figure '
          'frame cut to x 90 .. 510, feet on y 868.', crop(man, 90, 420))
    lady = figure(dict(skin='deep', dress=(CORAL, CORAL_DARK), dots=False, belt=YELLOW, shoes=DEEP_BLUE,
                       hair=('bun', HAIR_GREY), expr='smile', glasses=True,
                       arms=(la, [(364, 352), (396, 476), (414, 596)]),
                       behind=f'<path d="M430 610 V856" stroke="{NAVY}" stroke-width="24" stroke-linecap="round"/>'
                              f'<path d="M430 610 V856" stroke="{DEEP_BLUE}" stroke-width="12" stroke-linecap="round"/>',
                       front=f'<path d="M392 588 Q398 562 430 572 V612" fill="none" stroke="{NAVY}" stroke-width="24" stroke-linecap="round"/>'
                             f'<path d="M392 588 Q398 562 430 572 V612" fill="none" stroke="{DEEP_BLUE}" stroke-width="12" stroke-linecap="round"/>'))
    write('Screen40_Lady', 420, 900,
          'Screen 40: an older lady (deep skin, grey hair, glasses, coral dress) with a walking stick; '
          'figure frame cut to x 90 .. 510.', crop(lady, 90, 420))
    cl, cr = hanging_arms(CHILD, 10)
    child = figure(dict(build='child', skin='medium', top=(YELLOW, YELLOW_DARK), bottom=(TEAL, TEAL_DARK),
                        shoes=CORAL, hair=('pigtails', HAIR_DARK), expr='open',
                        arms=(cl, [(352, 546), (400, 500), (420, 440)])))
    write('Screen40_Child', 420, 900,
          'Screen 40: a child (medium skin, pigtails, yellow top) waving; same frame and ground as the '
          'adults, cut to x 90 .. 510.', crop(child, 90, 420))



# ---------------------------------------------------------------- screens 41 and 42

def help_card(name, comment, left_disc, right):
    body = [card(6, 6, 1088, 448, rx=48)]
    body.append(left_disc)
    body.append(right)
    write(name, 1100, 470, comment, '\n'.join(body))


def hospital_front(x, y, s=1.0):
    """An A&E entrance about 380 x 330 at scale 1, top-left at (x, y); the sign band (y 20 .. 100)
    is left plain for a caption."""
    return (f'<g transform="translate({x} {y}) scale({s})">'
            f'<rect x="0" y="40" width="380" height="300" rx="18" fill="{NAVY}" opacity="0.16" transform="translate(0 8)"/>'
            f'<rect x="0" y="40" width="380" height="300" rx="18" fill="{WHITE}" stroke="{NAVY}" stroke-width="6"/>'
            f'<rect x="-14" y="14" width="408" height="92" rx="20" fill="{RED}" stroke="{NAVY}" stroke-width="6"/>'
            f'<rect x="6" y="24" width="120" height="10" rx="5" fill="{WHITE}" opacity="0.4"/>'
            f'<rect x="110" y="170" width="160" height="170" rx="10" fill="{SOFT_BLUE}" stroke="{NAVY}" stroke-width="6"/>'
            f'<path d="M190 172 V338" stroke="{NAVY}" stroke-width="5"/>'
            f'<path d="M126 186 L150 186 L126 226 Z" fill="{WHITE}" opacity="0.6"/>'
            f'<rect x="30" y="140" width="56" height="56" rx="10" fill="{SOFT_BLUE}" stroke="{NAVY}" stroke-width="5"/>'
            f'<rect x="294" y="140" width="56" height="56" rx="10" fill="{SOFT_BLUE}" stroke="{NAVY}" stroke-width="5"/>'
            f'<path d="M90 150 H290" stroke="{NAVY}" stroke-width="0"/>'
            + plus(190, 128, 14, 12, RED).replace('<path', '<path', 1) +
            f'</g>')


def nurse_bust(cx, top, skin='deep'):
    """A friendly nurse with a headset, head and shoulders, about 300 x 330."""
    s, shade, _ = SKINS[skin]
    hy = top + 110
    body = (f'<path d="M{cx - 150} {top + 330} C {cx - 150} {top + 240} {cx - 100} {top + 204} {cx} {top + 204} '
            f'C {cx + 100} {top + 204} {cx + 150} {top + 240} {cx + 150} {top + 330} Z"')
    return '\n'.join([
        f'<path {body[6:]} fill="{NAVY}" stroke="{NAVY}" stroke-width="12" stroke-linejoin="round"/>',
        f'<rect x="{cx - 22}" y="{hy + 50}" width="44" height="70" rx="10" fill="{NAVY}" stroke="{NAVY}" stroke-width="12"/>',
        f'<path {body[6:]} fill="{TEAL}"/>',
        f'<path d="M{cx + 60} {top + 214} C {cx + 120} {top + 230} {cx + 150} {top + 260} {cx + 150} {top + 330} H{cx + 96} Z" fill="{TEAL_DARK}"/>',
        f'<path d="M{cx - 40} {top + 206} L{cx} {top + 262} L{cx + 40} {top + 206}" fill="none" stroke="{NAVY}" stroke-width="6" stroke-linejoin="round"/>',
        f'<rect x="{cx - 22}" y="{hy + 50}" width="44" height="60" rx="10" fill="{s}"/>',
        f'<rect x="{cx - 22}" y="{hy + 50}" width="44" height="26" fill="{shade}"/>',
        head(cx, hy, skin, 'curly', HAIR_DARK, 'smile', rx=70, ry=78),
        # headset: band over the head, ear pads, microphone to the mouth
        f'<path d="M{cx - 84} {hy + 4} C {cx - 100} {hy - 160} {cx + 100} {hy - 160} {cx + 84} {hy + 4}" fill="none" stroke="{NAVY}" stroke-width="12" stroke-linecap="round"/>',
        f'<rect x="{cx - 98}" y="{hy - 16}" width="30" height="50" rx="12" fill="{DEEP_BLUE}" stroke="{NAVY}" stroke-width="5"/>',
        f'<rect x="{cx + 68}" y="{hy - 16}" width="30" height="50" rx="12" fill="{DEEP_BLUE}" stroke="{NAVY}" stroke-width="5"/>',
        f'<path d="M{cx + 80} {hy + 30} Q{cx + 70} {hy + 70} {cx + 28} {hy + 64}" fill="none" stroke="{NAVY}" stroke-width="8" stroke-linecap="round"/>',
        f'<circle cx="{cx + 24}" cy="{hy + 64}" r="10" fill="{DEEP_BLUE}" stroke="{NAVY}" stroke-width="4"/>',
    ])


def screens41_42():
    disc999 = (f'<circle cx="250" cy="208" r="124" fill="{NAVY}" opacity="0.16" transform="translate(0 8)"/>'
               f'<circle cx="250" cy="208" r="124" fill="{RED}" stroke="{NAVY}" stroke-width="8"/>'
               f'<path d="M160 150 Q180 112 220 100" fill="none" stroke="{WHITE}" stroke-width="10" stroke-linecap="round" opacity="0.45"/>'
               + receiver(250, 208, 1.25))
    help_card('Screen41_Help',
              'Screen 41: what to do in an emergency. Left, a red call disc (the number "999" is a caption '
              'under it, centre (250, 392)); middle, "or" (a caption at (550, 230)); right, the A&E entrance '
              'of a hospital, its red sign band left plain for the caption "A&E" (centre (820, 112)).',
              disc999, hospital_front(630, 56))
    disc111 = (f'<circle cx="250" cy="208" r="124" fill="{NAVY}" opacity="0.16" transform="translate(0 8)"/>'
               f'<circle cx="250" cy="208" r="124" fill="{TEAL}" stroke="{NAVY}" stroke-width="8"/>'
               f'<path d="M160 150 Q180 112 220 100" fill="none" stroke="{WHITE}" stroke-width="10" stroke-linecap="round" opacity="0.45"/>'
               + receiver(250, 208, 1.25))
    bubble = (f'<path d="M540 70 H700 Q730 70 730 100 V150 Q730 180 700 180 H620 L586 212 L592 180 H540 Q510 180 510 150 V100 Q510 70 540 70 Z" '
              f'fill="{WHITE}" stroke="{NAVY}" stroke-width="6" stroke-linejoin="round"/>'
              f'<g fill="{TEAL}"><circle cx="572" cy="125" r="14"/><circle cx="620" cy="125" r="14"/><circle cx="668" cy="125" r="14"/></g>')
    help_card('Screen42_Help',
              'Screen 42: not sure? A teal call disc (the number "111" is a caption under it, centre '
              '(250, 392)) and a friendly nurse (deep skin) with a headset who answers, in a speech '
              'bubble.',
              disc111, bubble + '\n' + nurse_bust(850, 100))


# ---------------------------------------------------------------- screen 43

def house():
    w, h = 560, 500
    body = f"""
<ellipse cx="280" cy="488" rx="270" ry="12" fill="{NAVY}" opacity="0.15"/>
<rect x="400" y="40" width="56" height="110" rx="8" fill="{CORAL_DARK}" stroke="{NAVY}" stroke-width="6"/>
<rect x="392" y="30" width="72" height="24" rx="8" fill="{METAL}" stroke="{NAVY}" stroke-width="6"/>
<rect x="56" y="200" width="448" height="282" rx="10" fill="{NAVY}" opacity="0.16" transform="translate(0 8)"/>
<rect x="56" y="200" width="448" height="282" rx="10" fill="{OFF_WHITE}" stroke="{NAVY}" stroke-width="6"/>
<path d="M440 206 H498 V476 H440 Z" fill="{NAVY}" opacity="0.08"/>
<path d="M24 222 L280 40 L536 222 Q546 232 532 236 H28 Q14 232 24 222 Z" fill="{CORAL}" stroke="{NAVY}" stroke-width="6" stroke-linejoin="round"/>
<path d="M280 40 L536 222 Q546 232 532 236 H420 Z" fill="{CORAL_DARK}" opacity="0.55"/>
<path d="M120 150 L240 70" stroke="{WHITE}" stroke-width="8" stroke-linecap="round" opacity="0.4"/>
<rect x="92" y="262" width="160" height="124" rx="10" fill="{SOFT_BLUE}" stroke="{NAVY}" stroke-width="6"/>
<path d="M172 264 V384 M94 324 H250" stroke="{NAVY}" stroke-width="5"/>
<path d="M106 276 L130 276 L106 306 Z" fill="{WHITE}" opacity="0.6"/>
<rect x="80" y="384" width="184" height="16" rx="6" fill="{OFF_WHITE}" stroke="{NAVY}" stroke-width="5"/>
<rect x="310" y="310" width="110" height="172" rx="12" fill="{DEEP_BLUE}" stroke="{NAVY}" stroke-width="6"/>
<circle cx="400" cy="400" r="7" fill="{YELLOW}" stroke="{NAVY}" stroke-width="3"/>
<rect x="326" y="328" width="78" height="46" rx="8" fill="{SOFT_BLUE}" stroke="{NAVY}" stroke-width="4"/>
<rect x="444" y="262" width="40" height="70" rx="8" fill="{SOFT_BLUE}" stroke="{NAVY}" stroke-width="5"/>
<path d="M40 482 H520" stroke="{NAVY}" stroke-width="6" stroke-linecap="round"/>
<g fill="{TEAL}" stroke="{NAVY}" stroke-width="5"><circle cx="72" cy="462" r="22"/><circle cx="104" cy="468" r="18"/><circle cx="490" cy="464" r="20"/></g>
"""
    write('Screen43_House', w, h,
          'Screen 43: a house (off-white walls, coral roof, deep-blue door). Its left window '
          '(x 92 .. 252, y 262 .. 386) is where Screen43_Caller appears, on the same canvas.', body)
    # the caller in the window: head and shoulders, phone at the ear (light skin)
    skin = 'light'
    s, shade, _ = SKINS[skin]
    caller = f"""
<path d="M108 386 C 108 348 132 334 172 334 C 212 334 236 348 236 386 Z" fill="{NAVY}" stroke="{NAVY}" stroke-width="10" stroke-linejoin="round"/>
<path d="M108 386 C 108 348 132 334 172 334 C 212 334 236 348 236 386 Z" fill="{YELLOW}"/>
<path d="M152 336 L172 356 L192 336" fill="none" stroke="{NAVY}" stroke-width="5" stroke-linejoin="round"/>
<g transform="translate(170 312) scale(0.36) translate(-300 -200)">
{head(300, 200, skin, 'long', HAIR_DARK, 'worried')}
</g>
<g transform="rotate(-14 208 312)">
<rect x="196" y="282" width="26" height="56" rx="8" fill="{NAVY}"/>
<rect x="200" y="289" width="18" height="38" rx="5" fill="{SOFT_BLUE}"/>
</g>
<ellipse cx="210" cy="332" rx="15" ry="17" fill="{NAVY}"/>
<ellipse cx="210" cy="332" rx="10" ry="12" fill="{s}"/>
<path d="M232 290 Q244 300 240 314 M242 280 Q258 296 252 320" fill="none" stroke="{TEAL}" stroke-width="6" stroke-linecap="round"/>
"""
    write('Screen43_Caller', w, h,
          'Screen 43: the person calling for help (light skin), in the left window of Screen43_House, '
          'phone at the ear; same canvas as the house.', caller)
    write('Screen43_Pointer', 400, 240,
          'Screen 43: the call bubble that pops up while the number is typed: a white bubble with a '
          'green call disc; its tail (bottom right, tip at (372, 232)) points at the caller. The '
          'number is a caption on the bubble, centre (236, 96).',
          f'<path d="M40 12 H360 Q388 12 388 40 V150 Q388 178 360 178 H356 L372 232 L300 178 H40 Q12 178 12 150 V40 Q12 12 40 12 Z" '
          f'fill="{NAVY}" opacity="0.18" transform="translate(0 8)"/>'
          f'<path d="M40 12 H360 Q388 12 388 40 V150 Q388 178 360 178 H356 L372 232 L300 178 H40 Q12 178 12 150 V40 Q12 12 40 12 Z" '
          f'fill="{WHITE}" stroke="{NAVY}" stroke-width="6" stroke-linejoin="round"/>'
          f'<circle cx="84" cy="96" r="50" fill="{TEAL}" stroke="{NAVY}" stroke-width="6"/>'
          + receiver(84, 96, 0.55))


def hospital():
    w, h = 640, 560
    windows = ''.join(f'<rect x="{x}" y="{y}" width="62" height="52" rx="8" fill="{SOFT_BLUE}" stroke="{NAVY}" stroke-width="5"/>'
                      for y in (190, 270) for x in (72, 160, 418, 506))
    body = f"""
<ellipse cx="320" cy="548" rx="310" ry="12" fill="{NAVY}" opacity="0.15"/>
<rect x="40" y="150" width="560" height="386" rx="14" fill="{NAVY}" opacity="0.16" transform="translate(0 8)"/>
<rect x="40" y="150" width="560" height="386" rx="14" fill="{WHITE}" stroke="{NAVY}" stroke-width="6"/>
<rect x="230" y="60" width="180" height="100" rx="12" fill="{WHITE}" stroke="{NAVY}" stroke-width="6"/>
<path d="M520 156 H594 V530 H520 Z" fill="{NAVY}" opacity="0.07"/>
<circle cx="320" cy="110" r="38" fill="{OFF_WHITE}" stroke="{NAVY}" stroke-width="6"/>
{plus(320, 110, 20, 18, RED)}
{windows}
<rect x="28" y="348" width="584" height="30" rx="10" fill="{TEAL}" stroke="{NAVY}" stroke-width="6"/>
<rect x="230" y="396" width="180" height="140" rx="10" fill="{SOFT_BLUE}" stroke="{NAVY}" stroke-width="6"/>
<path d="M320 398 V534" stroke="{NAVY}" stroke-width="5"/>
<path d="M246 410 L270 410 L246 446 Z" fill="{WHITE}" opacity="0.6"/>
<rect x="72" y="410" width="124" height="60" rx="8" fill="{SOFT_BLUE}" stroke="{NAVY}" stroke-width="5"/>
<rect x="444" y="410" width="124" height="60" rx="8" fill="{SOFT_BLUE}" stroke="{NAVY}" stroke-width="5"/>
<path d="M24 536 H616" stroke="{NAVY}" stroke-width="6" stroke-linecap="round"/>
"""
    write('Screen43_Hospital', w, h,
          'Screens 43 and 47: a hospital (white block, red plus on the roof, teal canopy over glass '
          'doors).', body)


def ambulance_left():
    with open(os.path.join(ART, 'Ambulance_Body.svg')) as f:
        src = f.read()
    import re
    inner = re.search(r'<svg[^>]*>(.*)</svg>', src, re.S).group(1)
    inner = re.sub(r'<!--.*?-->', '', inner, flags=re.S)
    write('Ambulance_BodyLeft', 700, 350,
          'Ambulance_Body mirrored (facing left), for the ambulance that arrives from the right. Wheel '
          'centres (530, 288) rear and (140, 288) front.',
          f'<g transform="translate(700 0) scale(-1 1)">{inner}</g>')



# ---------------------------------------------------------------- quiz 44

OPT_W, OPT_H = 610, 170
BOX = (34, 36, 100, 100)  # the tick box: x, y, w, h on the option's canvas


def tick_options():
    x, y, bw, bh = BOX
    face = f'x="6" y="6" width="{OPT_W - 12}" height="{OPT_H - 24}" rx="36"'
    base = f'<rect x="6" y="16" width="{OPT_W - 12}" height="{OPT_H - 24}" rx="36" fill="{NAVY}"/>'
    box = f'<rect x="{x}" y="{y - 10}" width="{bw}" height="{bh}" rx="22" '
    write('Tick_Option', OPT_W, OPT_H,
          'Quiz 44: a tick-box option, unticked. White face (tintable), navy outline and base, an empty '
          'soft-blue box at the left (centre (84, 76)); the caption area is x 160 .. 590, y 14 .. 140.',
          f'{base}\n<rect {face} fill="{WHITE}" stroke="{NAVY}" stroke-width="6"/>\n'
          f'<rect x="160" y="18" width="300" height="12" rx="6" fill="{SOFT_BLUE}" opacity="0.35"/>\n'
          f'{box}fill="{OFF_WHITE}" stroke="{NAVY}" stroke-width="6"/>\n'
          f'<rect x="{x + 10}" y="{y}" width="{bw - 20}" height="{bh - 20}" rx="14" fill="{SOFT_BLUE}" opacity="0.45"/>')
    write('Tick_OptionOn', OPT_W, OPT_H,
          'Quiz 44: the same option ticked (the toggle\'s graphic, drawn over it): a warm-yellow face and '
          'a teal box with a white tick, so a chosen option reads without motion.',
          f'{base}\n<rect {face} fill="#FBE7B0" stroke="{NAVY}" stroke-width="6"/>\n'
          f'{box}fill="{TEAL}" stroke="{NAVY}" stroke-width="6"/>\n'
          f'<path d="M{x + 24} {y + 38} L{x + 44} {y + 60} L{x + 80} {y + 14}" fill="none" stroke="{WHITE}" '
          f'stroke-width="16" stroke-linecap="round" stroke-linejoin="round"/>')
    write('Tick_Ring', 150, 150,
          'Quiz 44: a soft ring around an empty tick box; it swells gently while the option waits.',
          f'<rect x="10" y="10" width="130" height="130" rx="34" fill="none" stroke="{TEAL}" stroke-width="8" opacity="0.7"/>')


# ---------------------------------------------------------------- screen 45

def badge(name, comment, icon):
    write(name, 140, 140, comment,
          f'<circle cx="70" cy="76" r="60" fill="{NAVY}" opacity="0.18"/>\n'
          f'<circle cx="70" cy="70" r="60" fill="{WHITE}" stroke="{CORAL}" stroke-width="10"/>\n'
          f'<circle cx="70" cy="70" r="66" fill="none" stroke="{NAVY}" stroke-width="4"/>\n{icon}')


def screen45():
    la, ra = hanging_arms()
    # A: a young man (deep skin), confused, scratching his head
    a = figure(dict(skin='deep', top=(CORAL, CORAL_DARK), bottom=(DEEP_BLUE, DEEP_BLUE_SHADE), shoes=WHITE,
                    hair=('short', HAIR_DARK), expr='confused',
                    arms=(la, [(364, 352), (440, 250), (376, 132)])))
    write('Screen45_PersonA', 440, 900,
          'Screen 45: a young man (deep skin, coral T-shirt) who is confused, scratching his head; '
          'figure frame cut to x 80 .. 520.', crop(a, 80, 440))
    # B: an older woman (light skin), short of breath, hand on her chest
    puffs = (f'<g fill="none" stroke="{SOFT_BLUE}" stroke-width="8" stroke-linecap="round">'
             f'<path d="M250 262 Q226 272 214 262"/><path d="M244 286 Q214 300 196 288"/></g>')
    b = figure(dict(skin='light', dress=(SOFT_BLUE, '#6FB0D0'), dots=False, belt=DEEP_BLUE, shoes=CORAL,
                    hair=('bun', HAIR_GREY), expr='breathless', glasses=True,
                    arms=([(236, 356), (214, 470), (300, 410)], ra), front=puffs))
    write('Screen45_PersonB', 440, 900,
          'Screen 45: an older woman (light skin, grey hair) who is short of breath, hand on her chest, '
          'puffs of breath; cut to x 80 .. 520.', crop(b, 80, 440))
    # C: a girl (medium skin) whose skin looks blotchy and pale
    cl, cr = hanging_arms(CHILD, 10)
    blotches = ''.join(f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="{c}" opacity="0.55"/>'
                       for x, y, rx, ry, c in ((258, 600, 9, 13, '#E6B8C8'), (262, 640, 8, 10, SOFT_BLUE),
                                               (340, 598, 9, 12, SOFT_BLUE), (344, 636, 8, 11, '#E6B8C8'),
                                               (276, 420, 12, 9, SOFT_BLUE), (326, 436, 10, 8, '#E6B8C8')))
    c = figure(dict(build='child', skin='medium', top=(YELLOW, YELLOW_DARK), bottom=(TEAL, TEAL_DARK),
                    shoes=CORAL, hair=('curly', HAIR_DARK), expr='worried', pale=True,
                    arms=(cl, cr), sleeve_len=40, front=blotches))
    write('Screen45_PersonC', 440, 900,
          'Screen 45: a child (medium skin) whose skin is pale and blotchy (soft patches on the face and '
          'arms); cut to x 80 .. 520.', crop(c, 80, 440))
    q = (f'<path d="M50 54 Q50 32 70 32 Q90 32 90 52 Q90 66 76 72 Q70 75 70 86" fill="none" stroke="{NAVY}" '
         f'stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>'
         f'<circle cx="70" cy="104" r="8" fill="{NAVY}"/>')
    badge('Screen45_SignConfused', 'Screen 45 sign badge: confusion (a question mark).', q)
    lungs = (f'<path d="M64 40 V70 Q64 88 50 96 Q34 104 32 90 Q30 66 42 50 Q52 38 64 40 Z" fill="{CORAL_LIGHT}" stroke="{NAVY}" stroke-width="5" stroke-linejoin="round"/>'
             f'<path d="M76 40 V70 Q76 88 90 96 Q106 104 108 90 Q110 66 98 50 Q88 38 76 40 Z" fill="{CORAL_LIGHT}" stroke="{NAVY}" stroke-width="5" stroke-linejoin="round"/>'
             f'<path d="M70 26 V58" stroke="{NAVY}" stroke-width="6" stroke-linecap="round"/>'
             f'<g stroke="{SOFT_BLUE}" stroke-width="6" stroke-linecap="round"><path d="M22 112 H46"/><path d="M94 112 H118"/></g>')
    badge('Screen45_SignBreath', 'Screen 45 sign badge: breathing fast or breathless (lungs, air).', lungs)
    skinb = (f'<rect x="30" y="36" width="80" height="68" rx="18" fill="{SKINS["medium"][0]}" stroke="{NAVY}" stroke-width="5"/>'
             f'<g opacity="0.7"><circle cx="52" cy="56" r="10" fill="{SOFT_BLUE}"/><circle cx="86" cy="62" r="12" fill="#E6B8C8"/>'
             f'<circle cx="62" cy="86" r="9" fill="#E6B8C8"/><circle cx="92" cy="90" r="7" fill="{SOFT_BLUE}"/></g>')
    badge('Screen45_SignSkin', 'Screen 45 sign badge: skin that is blotchy, pale or blue.', skinb)


# ---------------------------------------------------------------- screens 46 and 47: the lady

def lady(expr, arms, **extra):
    d = dict(skin='deep', dress=(YELLOW, YELLOW_DARK), shoes=CORAL, hair=('bun', HAIR_DARK), band=CORAL,
             expr=expr, arms=arms)
    d.update(extra)
    return figure(d)


def screen46_47():
    la, ra = hanging_arms()
    tissue = (f'<path d="M318 230 Q300 214 312 196 Q330 190 346 204 Q360 222 344 238 Q330 246 318 230 Z" fill="{WHITE}" '
              f'stroke="{NAVY}" stroke-width="5" stroke-linejoin="round"/>')
    spray = (f'<g fill="{SOFT_BLUE}" stroke="{NAVY}" stroke-width="3"><circle cx="386" cy="200" r="7"/>'
             f'<circle cx="404" cy="226" r="5"/><circle cx="392" cy="250" r="6"/></g>')
    cough = (f'<g fill="none" stroke="{NAVY}" stroke-width="7" stroke-linecap="round" opacity="0.7">'
             f'<path d="M384 232 Q396 246 384 260"/><path d="M402 222 Q420 246 402 270"/></g>')
    heat = (f'<g fill="none" stroke="{CORAL}" stroke-width="8" stroke-linecap="round">'
            f'<path d="M206 96 Q196 80 206 64 Q216 48 206 32"/><path d="M396 96 Q386 80 396 64 Q406 48 396 32"/></g>')
    thermometer = (f'<g transform="rotate(-30 172 520)"><rect x="160" y="430" width="26" height="100" rx="13" fill="{WHITE}" '
                   f'stroke="{NAVY}" stroke-width="5"/><rect x="168" y="450" width="10" height="70" rx="5" fill="{RED}"/>'
                   f'<circle cx="173" cy="532" r="16" fill="{RED}" stroke="{NAVY}" stroke-width="5"/></g>')
    shiver = (f'<g fill="none" stroke="{NAVY}" stroke-width="6" stroke-linecap="round" opacity="0.6">'
              f'<path d="M150 420 L136 432 L150 444 L136 456"/><path d="M450 420 L464 432 L450 444 L464 456"/>'
              f'<path d="M170 600 L156 612 L170 624"/><path d="M430 600 L444 612 L430 624"/></g>')
    states = [
        ('Screen46_Lady0', 'well and smiling, before she falls ill (the chain starts here, unseen)',
         lady('smile', (la, ra))),
        ('Screen46_Lady1', 'flu: sneezing into a tissue',
         lady('sneeze', (la, [(364, 352), (396, 300), (332, 226)]), front=tissue + spray)),
        ('Screen46_Lady2', 'a chest infection: coughing, hand on her chest',
         lady('cough', ([(236, 356), (230, 470), (300, 420)], [(364, 352), (400, 300), (350, 262)]), front=cough)),
        ('Screen46_Lady3', 'getting worse: hot, hand on her forehead, a thermometer, a sweat drop',
         lady('worried', ([(236, 356), (200, 470), (176, 536)], [(364, 352), (420, 250), (340, 146)]),
              sweat=True, behind=heat, front=thermometer)),
        ('Screen46_Lady4', 'very unwell: pale, shivering, arms wrapped round herself',
         lady('shiver', ([(236, 356), (210, 470), (344, 420)], [(364, 352), (390, 470), (256, 440)]),
              pale=True, sweat=True, front=shiver)),
    ]
    for name, what, art in states:
        write(name, 600, 900,
              f'Screen 46, one state of the lady of screen 12 (deep skin, yellow dress): {what}. The five '
              f'states share the 600 x 900 figure frame, so they swap in place.', art)
    dizzy = (f'<g fill="{YELLOW}" stroke="{NAVY}" stroke-width="4" stroke-linejoin="round">'
             + ''.join(f'<path transform="translate({x} {y})" d="M0 -16 L5 -5 L16 0 L5 5 L0 16 L-5 5 L-16 0 L-5 -5 Z"/>'
                       for x, y in ((196, 92), (408, 70), (300, 40))) + '</g>')
    ill = lady('ill', ([(236, 356), (230, 470), (300, 500)], [(364, 352), (420, 250), (342, 150)]),
               pale=True, sweat=True, front=dizzy)
    write('Screen47_LadyIll', 600, 900,
          'Screen 47: the lady of screens 12 and 46, very ill: pale, dizzy, one hand to her forehead and '
          'one on her tummy; 600 x 900 figure frame.', ill)


# ---------------------------------------------------------------- screens 48 and 49

def bust(cx, cy, colour, shade, face_col=WHITE):
    """A simple person icon (head and shoulders) in one colour, about 90 x 130."""
    return (f'<path d="M{cx - 46} {cy + 64} C {cx - 46} {cy + 22} {cx - 26} {cy + 6} {cx} {cy + 6} '
            f'C {cx + 26} {cy + 6} {cx + 46} {cy + 22} {cx + 46} {cy + 64} Z" fill="{colour}" stroke="{NAVY}" '
            f'stroke-width="6" stroke-linejoin="round"/>'
            f'<path d="M{cx + 18} {cy + 12} C {cx + 34} {cy + 20} {cx + 43} {cy + 36} {cx + 43} {cy + 61} H{cx + 26} Z" fill="{shade}"/>'
            f'<circle cx="{cx}" cy="{cy - 30}" r="30" fill="{colour}" stroke="{NAVY}" stroke-width="6"/>'
            f'<circle cx="{cx - 10}" cy="{cy - 34}" r="4" fill="{NAVY}"/><circle cx="{cx + 10}" cy="{cy - 34}" r="4" fill="{NAVY}"/>')


def screen49():
    w, h = 600, 230
    for name, colour, shade, comment, mouth in (
            ('Screen49_Green', TEAL, TEAL_DARK, 'five teal people: the half who make a full recovery', 'smile'),
            ('Screen49_Red', CORAL, CORAL_DARK, 'five coral people: the half who do not fully recover', 'flat')):
        people = []
        for i in range(5):
            cx, cy = 72 + i * 114, 118
            people.append(bust(cx, cy, colour, shade))
            if mouth == 'smile':
                people.append(f'<path d="M{cx - 12} {cy - 20} Q{cx} {cy - 10} {cx + 12} {cy - 20}" fill="none" stroke="{NAVY}" stroke-width="5" stroke-linecap="round"/>')
            else:
                people.append(f'<path d="M{cx - 11} {cy - 16} Q{cx} {cy - 22} {cx + 11} {cy - 16}" fill="none" stroke="{NAVY}" stroke-width="5" stroke-linecap="round"/>')
        write(name, w, h,
              f'Screen 49: {comment}. Built at 1/0.9 of its display size: the routine grows it to 0.9 '
              f'(540 x 207).',
              card(8, 8, w - 16, h - 28, rx=40, face=OFF_WHITE) + '\n' + '\n'.join(people))



# ---------------------------------------------------------------- caption cards

CARDS = (
    ('PanelLine', 1188, 140, 36, 'one line of 46 to 52 px: text box (0, 4), 1100 x 90'),
    ('PanelPair', 1188, 180, 40, 'two lines of 46 px: text box (0, 4), 1100 x 130'),
    ('PanelSide', 700, 240, 40, 'three lines of 46 px: text box (0, 4), 620 x 190'),
    ('PanelNoteWide', 720, 120, 34, 'one line of 46 px: text box (0, 4), 640 x 70'),
)


def cards():
    for name, w, h, rx, use in CARDS:
        write(name, w, h,
              f'Caption card ({w} x {h}) in the style of Panel: off-white face, 6 px navy outline, flat '
              f'shadow below; {use}.',
              card(6, 6, w - 12, h - 20, rx=rx))


def main():
    cards()
    slider_parts()
    calendar()
    week_wheel()
    screen40_people()
    screens41_42()
    house()
    hospital()
    ambulance_left()
    tick_options()
    screen45()
    screen46_47()
    screen49()


if __name__ == '__main__':
    main()
