"""Shared drawing of people for the generated pictures (see treatment_art.py).

A person is drawn in the 560 x 800 frame of screen24_person.py (y down): head centre (280, 172),
shoulders (212, 300) and (348, 300), hips at y 505, shoes to y 784, ground shadow at y 782. A
picture places the frame with `place(markup, x, y, s)`, which scales it by s about its top-left
corner; strokes are given in final picture pixels through `Pen(s)`, so every outline stays 6 px
however small the person is drawn.

Everything follows STYLE.md: a navy outline underlay under each silhouette, flat fills, the shade
colour on the right, friendly faces with navy ellipse eyes and a white glint.
"""

import math

NAVY = '#1F3A5F'
TEAL, TEAL_DARK = '#2A9D8F', '#217E73'
SOFT_BLUE = '#8ECAE6'
YELLOW, YELLOW_DARK = '#E9C46A', '#D4A94A'
ORANGE = '#F4A261'
CORAL, CORAL_LIGHT, CORAL_DARK = '#E76F51', '#F4B09C', '#B5472F'
RED, RED_DARK = '#D62828', '#A81E1E'
OFF_WHITE, GREY, WHITE = '#FFF8EE', '#E6E6E6', '#FFFFFF'
DEEP_BLUE, DEEP_BLUE_SHADE = '#3D5A80', '#2F4866'
METAL = '#8C8C8C'
HAIR_DARK = '#3B2A20'
HAIR_GREY = '#D9D9D9'
HAIR_FAIR = '#D4A94A'
HAIR_RED = '#B5472F'
GERM, GERM_LIGHT = '#7FB069', '#A7C957'

SKINS = {
    'light': ('#F1C27D', '#D9A55F', '#B07A3E'),
    'medium': ('#C68642', '#A86D33', '#8A5526'),
    'deep': ('#8D5524', '#6E3F19', '#5A3212'),
}

SHOULDER_L, SHOULDER_R = (212, 300), (348, 300)


class Pen:
    """Stroke widths in final pixels for a frame drawn at scale s."""

    def __init__(self, s=1.0):
        self.k = 1.0 / s

    def __call__(self, px):
        return f'{px * self.k:.2f}'


def place(markup, x, y, s, mirror=False):
    """The frame's markup with its top-left corner at (x, y), scaled by s (mirrored about the
    frame's centre line if asked)."""
    if mirror:
        return (f'<g transform="translate({x + 560 * s:g} {y:g}) scale({-s:g} {s:g})">'
                f'{markup}</g>')
    return f'<g transform="translate({x:g} {y:g}) scale({s:g})">{markup}</g>'


def svg(w, h, comment, parts):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n  <!-- {comment} -->\n' + '\n'.join(parts) + '\n</svg>\n')


def _len(points):
    total = 0.0
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        total += ((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5
    return total


TORSO = ('M186 296 C 186 282 198 276 212 274 L 254 268 C 264 288 296 288 306 268 L 348 274 '
         'C 362 276 374 282 374 296 L 366 530 C 318 542 242 542 194 530 Z')
TROUSERS = 'M194 505 H366 L362 752 H290 L284 590 H276 L270 752 H198 Z'
SKIRT = 'M196 505 H364 L392 690 Q280 712 168 690 Z'
SHOE_L = ('M200 746 H270 V770 C 270 779 264 784 254 784 H186 C 172 784 168 774 174 764 '
          'C 180 754 188 748 200 746 Z')
SHOE_R = ('M360 746 H290 V770 C 290 779 296 784 306 784 H374 C 388 784 392 774 386 764 '
          'C 380 754 372 748 360 746 Z')
COAT = ('M184 296 C 184 282 196 276 210 274 L 254 268 L 280 336 L 306 268 L 350 274 '
        'C 364 276 376 282 376 296 L 388 648 H172 Z')


class Person:
    """One person in the 560 x 800 frame.

    skin: 'light', 'medium' or 'deep'. hair: 'short', 'bun', 'curly', 'long', 'bald', 'scarf',
    'puffs' or 'none'. bottom: 'trousers' or 'skirt'. coat: a white doctor's coat over the top.
    """

    def __init__(self, s=1.0, skin='medium', hair='short', hair_color=HAIR_DARK, top=TEAL,
                 top_shade=None, bottom='trousers', bottom_color=DEEP_BLUE, shoes=WHITE,
                 coat=False, scarf_color=CORAL, sleeve='long', glasses=False,
                 earrings=False):
        self.pen = Pen(s)
        self.skin, self.skin_shade, self.crease = SKINS[skin]
        self.hair, self.hair_color = hair, hair_color
        self.top, self.top_shade = top, top_shade
        self.bottom, self.bottom_color, self.shoes = bottom, bottom_color, shoes
        self.coat, self.scarf_color, self.sleeve = coat, scarf_color, sleeve
        self.glasses, self.earrings = glasses, earrings

    # ---- body

    def shadow(self, rx=150):
        return f'<ellipse cx="280" cy="782" rx="{rx}" ry="13" fill="{NAVY}" opacity="0.15"/>'

    def body(self, legs=True):
        p, w = self, self.pen
        lower = ''
        if legs:
            lower_shape = TROUSERS if p.bottom == 'trousers' else SKIRT
            lower = f'<path d="{lower_shape}"/><path d="{SHOE_L}"/><path d="{SHOE_R}"/>'
            if p.bottom == 'skirt':
                lower += '<rect x="226" y="680" width="38" height="74"/><rect x="296" y="680" width="38" height="74"/>'
        top_shape = COAT if p.coat else TORSO
        out = [f'<g fill="{NAVY}" stroke="{NAVY}" stroke-width="{w(12)}" stroke-linejoin="round">'
               f'<rect x="258" y="226" width="44" height="60" rx="10"/>{lower}'
               f'<path d="{top_shape}"/></g>',
               f'<rect x="258" y="226" width="44" height="60" rx="10" fill="{p.skin}"/>',
               f'<rect x="258" y="226" width="44" height="36" fill="{p.skin_shade}"/>']
        if legs:
            if p.bottom == 'skirt':
                out.append(f'<rect x="226" y="680" width="38" height="74" fill="{p.skin}"/>'
                           f'<rect x="296" y="680" width="38" height="74" fill="{p.skin}"/>'
                           f'<rect x="318" y="680" width="16" height="74" fill="{p.skin_shade}"/>')
            else:
                out.append(f'<path d="{TROUSERS}" fill="{p.bottom_color}"/>'
                           f'<path d="M330 525 L328 752 H362 L366 525 Z" fill="{NAVY}" opacity="0.18"/>')
            out.append(f'<path d="{SHOE_L}" fill="{p.shoes}"/><path d="{SHOE_R}" fill="{p.shoes}"/>'
                       f'<path d="M172 772 H270 V776 C 270 781 264 784 254 784 H186 C 176 784 170 780 172 772 Z" fill="{GREY}"/>'
                       f'<path d="M388 772 H290 V776 C 290 781 296 784 306 784 H374 C 384 784 390 780 388 772 Z" fill="{GREY}"/>')
        if p.coat:
            out.append(f'<path d="M254 268 L280 336 L306 268 Z" fill="{p.top}"/>'
                       f'<path d="{COAT}" fill="{WHITE}" fill-rule="evenodd"/>'
                       f'<path d="M254 268 L280 336 L306 268 C 296 288 264 288 254 268 Z" fill="{p.top}"/>'
                       f'<path d="M340 280 C 360 282 374 288 376 296 L 388 648 H 350 Z" fill="{NAVY}" opacity="0.1"/>'
                       f'<path d="M280 336 V648" stroke="{NAVY}" stroke-width="{w(5)}"/>'
                       f'<path d="M254 268 L238 330 L272 318 M306 268 L322 330 L288 318" fill="none" '
                       f'stroke="{NAVY}" stroke-width="{w(5)}" stroke-linejoin="round"/>'
                       f'<rect x="304" y="470" width="54" height="44" rx="6" fill="none" stroke="{NAVY}" stroke-width="{w(5)}"/>')
        else:
            shade = p.top_shade or NAVY
            op = '1' if p.top_shade else '0.16'
            out.append(f'<path d="{TORSO}" fill="{p.top}"/>'
                       f'<path d="M336 276 C 356 278 372 284 374 296 L 366 530 C 356 532 346 534 334 535 Z" fill="{shade}" opacity="{op}"/>'
                       f'<path d="M252 270 C 262 292 298 292 308 270" fill="none" stroke="{NAVY}" '
                       f'stroke-width="{w(6)}" stroke-linecap="round"/>')
            if p.bottom == 'skirt':
                out.append(f'<path d="{SKIRT}" fill="{p.bottom_color}"/>'
                           f'<path d="M330 505 H364 L392 690 Q372 696 352 699 Z" fill="{NAVY}" opacity="0.16"/>')
        return ''.join(out)

    def skirt_over(self):
        """The skirt again, over a torso that was drawn after it (a dress)."""
        if self.bottom != 'skirt':
            return ''
        return (f'<path d="{SKIRT}" fill="{self.bottom_color}" stroke="{NAVY}" stroke-width="{self.pen(6)}" '
                f'stroke-linejoin="round"/>'
                f'<path d="M330 508 H362 L389 688 Q372 694 352 697 Z" fill="{NAVY}" opacity="0.16"/>')

    # ---- arms

    def arm(self, points, hand, thumb=-20, sleeve_color=None, fist=False):
        """A sleeved arm along `points` (shoulder, elbow, wrist) ending in a mitten at `hand`."""
        w = self.pen
        d = 'M%g %g' % points[0] + ''.join(' L%g %g' % q for q in points[1:])
        hx, hy = hand
        colour = sleeve_color or (WHITE if self.coat else self.top)
        if self.sleeve == 'short':
            dash = 92
        elif self.sleeve == 'none':
            dash = 0
        else:
            dash = max(_len(points) - 34, 10)
        sleeve = (f'<path d="{d}" stroke="{colour}" stroke-width="46" stroke-dasharray="{dash:.1f} 999"/>'
                  if dash else '')
        thumb_el = '' if fist else (
            f'<ellipse cx="{hx + 16}" cy="{hy - 12}" rx="9" ry="15" fill="{self.skin}" stroke="{NAVY}" '
            f'stroke-width="{w(5)}" transform="rotate({thumb} {hx + 16} {hy - 12})"/>')
        return (f'<g fill="none" stroke-linecap="round" stroke-linejoin="round">'
                f'<path d="{d}" stroke="{NAVY}" stroke-width="{40 + 2 * 6 * w.k + 6:.1f}"/>'
                f'<ellipse cx="{hx}" cy="{hy}" rx="29" ry="31" fill="{NAVY}" stroke="{NAVY}" stroke-width="{w(12)}"/>'
                f'<path d="{d}" stroke="{self.skin}" stroke-width="40"/>'
                f'<ellipse cx="{hx}" cy="{hy}" rx="29" ry="31" fill="{self.skin}"/>'
                f'{sleeve}{thumb_el}</g>')

    def hang_left(self):
        return self.arm([SHOULDER_L, (200, 412), (196, 500)], (196, 524), thumb=20)

    def hang_right(self):
        return self.arm([SHOULDER_R, (360, 412), (364, 500)], (364, 524))

    # ---- head

    def _hair_back(self):
        w, c = self.pen, self.hair_color
        if self.hair == 'long':
            d = ('M200 176 C 190 92 236 62 280 62 C 324 62 370 92 360 176 L 366 296 '
                 'C 340 312 220 312 194 296 Z')
            return (f'<path d="{d}" fill="{NAVY}" stroke="{NAVY}" stroke-width="{w(12)}" stroke-linejoin="round"/>'
                    f'<path d="{d}" fill="{c}"/>')
        if self.hair == 'bun':
            return (f'<circle cx="280" cy="82" r="36" fill="{NAVY}" stroke="{NAVY}" stroke-width="{w(12)}"/>'
                    f'<circle cx="280" cy="82" r="36" fill="{c}"/>'
                    f'<path d="M262 70 Q276 60 292 64" fill="none" stroke="{WHITE}" stroke-width="{w(5)}" '
                    f'stroke-linecap="round" opacity="0.35"/>')
        if self.hair == 'puffs':
            return ''.join(f'<circle cx="{x}" cy="96" r="34" fill="{NAVY}" stroke="{NAVY}" stroke-width="{w(12)}"/>'
                           f'<circle cx="{x}" cy="96" r="34" fill="{c}"/>' for x in (200, 360))
        return ''

    def _curls(self):
        pts = []
        for i in range(9):
            a = math.radians(200 + i * 17.5)
            pts.append((280 + 74 * math.cos(a), 150 + 78 * math.sin(a)))
        return pts

    def head(self, face='smile', tilt=0, pale=False):
        """Ears, head, hair and the face named by `face` (see FACES)."""
        w, c = self.pen, self.hair_color
        under = [f'<circle cx="206" cy="180" r="15"/><circle cx="354" cy="180" r="15"/>',
                 '<ellipse cx="280" cy="172" rx="74" ry="82"/>']
        over = []
        if self.hair in ('short', 'long', 'bun', 'puffs'):
            cap = ('M204 160 C 196 96 236 66 282 66 C 328 66 366 96 356 160 '
                   'C 348 132 322 116 282 116 C 240 116 214 132 204 160 Z')
            under.append(f'<path d="{cap}"/>')
            over.append(f'<path d="{cap}" fill="{c}"/>'
                        f'<path d="M214 132 C 226 104 250 96 270 98 C 252 108 236 122 226 146 Z" fill="{c}"/>'
                        f'<path d="M236 86 Q262 76 290 80" fill="none" stroke="{WHITE}" stroke-width="{w(6)}" '
                        f'stroke-linecap="round" opacity="0.35"/>')
        elif self.hair == 'curly':
            for x, y in self._curls():
                under.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="30"/>')
                over.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="30" fill="{c}"/>')
        elif self.hair == 'bald':
            for x in (210, 350):
                under.append(f'<ellipse cx="{x}" cy="150" rx="20" ry="30"/>')
                over.append(f'<ellipse cx="{x}" cy="150" rx="20" ry="30" fill="{c}"/>')
            over.append(f'<path d="M236 110 Q256 98 280 98" fill="none" stroke="{WHITE}" stroke-width="{w(7)}" '
                        f'stroke-linecap="round" opacity="0.45"/>')
        elif self.hair == 'none':
            over.append(f'<path d="M236 110 Q256 98 280 98" fill="none" stroke="{WHITE}" stroke-width="{w(7)}" '
                        f'stroke-linecap="round" opacity="0.35"/>')
        elif self.hair == 'scarf':
            wrap = ('M194 196 C 182 94 232 58 280 58 C 328 58 378 94 366 196 '
                    'C 360 150 330 122 280 122 C 230 122 200 150 194 196 Z')
            under.append(f'<path d="{wrap}"/><circle cx="352" cy="96" r="26"/>')
            over.append(f'<circle cx="352" cy="96" r="26" fill="{self.scarf_color}"/>'
                        f'<path d="{wrap}" fill="{self.scarf_color}"/>'
                        f'<path d="M212 150 C 226 118 250 106 280 106 C 310 106 334 118 348 150" fill="none" '
                        f'stroke="{NAVY}" stroke-width="{w(4)}" opacity="0.25"/>'
                        f'<g fill="{WHITE}" opacity="0.55"><circle cx="244" cy="84" r="6"/><circle cx="280" cy="74" r="6"/>'
                        f'<circle cx="316" cy="84" r="6"/><circle cx="226" cy="112" r="5"/><circle cx="334" cy="112" r="5"/></g>')
        out = [self._hair_back(),
               f'<g fill="{NAVY}" stroke="{NAVY}" stroke-width="{w(12)}" stroke-linejoin="round">'
               + ''.join(under) + '</g>',
               f'<circle cx="206" cy="180" r="15" fill="{self.skin}"/><circle cx="354" cy="180" r="15" fill="{self.skin}"/>'
               f'<circle cx="208" cy="181" r="6" fill="{self.skin_shade}"/><circle cx="352" cy="181" r="6" fill="{self.skin_shade}"/>',
               f'<ellipse cx="280" cy="172" rx="74" ry="82" fill="{self.skin}"/>'
               f'<path d="M330 110 C 352 128 360 160 352 198 C 344 232 318 252 290 254 C 320 240 340 214 342 178 C 344 150 338 126 330 110 Z" '
               f'fill="{self.skin_shade}" opacity="0.6"/>']
        if pale:
            out.append(f'<ellipse cx="280" cy="172" rx="74" ry="82" fill="{WHITE}" opacity="0.28"/>')
        if self.earrings:
            out.append(f'<circle cx="206" cy="204" r="7" fill="{YELLOW}" stroke="{NAVY}" stroke-width="{w(3)}"/>'
                       f'<circle cx="354" cy="204" r="7" fill="{YELLOW}" stroke="{NAVY}" stroke-width="{w(3)}"/>')
        out += over
        out.append(FACES[face](self))
        if self.glasses:
            out.append(f'<g fill="{WHITE}" fill-opacity="0.35" stroke="{NAVY}" stroke-width="{w(5)}">'
                       f'<circle cx="250" cy="174" r="22"/><circle cx="310" cy="174" r="22"/></g>'
                       f'<path d="M272 172 Q280 166 288 172" fill="none" stroke="{NAVY}" stroke-width="{w(5)}"/>')
        g = ''.join(out)
        if tilt:
            g = f'<g transform="rotate({tilt} 280 226)">{g}</g>'
        return g

    # ---- face parts

    def brows(self, mood='calm'):
        w = self.pen
        c = self.hair_color if self.hair not in ('bald', 'scarf', 'none') else (
            METAL if self.hair == 'bald' else HAIR_DARK)
        if mood == 'worried':
            d = 'M234 150 L260 138 M326 150 L300 138'
        elif mood == 'up':
            d = 'M234 138 Q248 128 262 134 M298 134 Q312 128 326 138'
        else:
            d = 'M232 146 Q246 136 262 142 M298 142 Q314 136 328 146'
        return (f'<path d="{d}" fill="none" stroke="{c}" stroke-width="{w(7)}" stroke-linecap="round"/>')

    def eyes(self, kind='open'):
        w = self.pen
        if kind == 'closed':
            return (f'<path d="M240 176 Q252 164 264 176 M296 176 Q308 164 320 176" fill="none" '
                    f'stroke="{NAVY}" stroke-width="{w(6)}" stroke-linecap="round"/>')
        if kind == 'shut':
            return (f'<path d="M240 172 Q252 180 264 172 M296 172 Q308 180 320 172" fill="none" '
                    f'stroke="{NAVY}" stroke-width="{w(6)}" stroke-linecap="round"/>')
        if kind == 'tired':
            return (f'<ellipse cx="252" cy="174" rx="9" ry="9" fill="{NAVY}"/><ellipse cx="308" cy="174" rx="9" ry="9" fill="{NAVY}"/>'
                    f'<path d="M238 170 Q252 160 266 170 L266 160 L238 160 Z M294 170 Q308 160 322 170 L322 160 L294 160 Z" fill="{self.skin}"/>'
                    f'<path d="M238 170 Q252 162 266 170 M294 170 Q308 162 322 170" fill="none" stroke="{NAVY}" '
                    f'stroke-width="{w(5)}" stroke-linecap="round"/>')
        return (f'<ellipse cx="252" cy="172" rx="9" ry="11" fill="{NAVY}"/><ellipse cx="308" cy="172" rx="9" ry="11" fill="{NAVY}"/>'
                f'<circle cx="255" cy="168" r="3" fill="{WHITE}"/><circle cx="311" cy="168" r="3" fill="{WHITE}"/>')

    def nose(self):
        return (f'<path d="M274 198 Q280 204 286 198" fill="none" stroke="{self.crease}" '
                f'stroke-width="{self.pen(5)}" stroke-linecap="round"/>')

    def cheeks(self, opacity=0.35):
        return (f'<circle cx="232" cy="206" r="13" fill="{CORAL}" opacity="{opacity}"/>'
                f'<circle cx="328" cy="206" r="13" fill="{CORAL}" opacity="{opacity}"/>')

    def mouth(self, kind='smile'):
        w = self.pen
        if kind == 'smile':
            return (f'<path d="M260 222 Q280 242 300 222" fill="none" stroke="{NAVY}" stroke-width="{w(6)}" '
                    f'stroke-linecap="round"/>')
        if kind == 'grin':
            return (f'<path d="M258 220 Q280 250 302 220 Z" fill="{NAVY}" stroke="{NAVY}" stroke-width="{w(4)}" '
                    f'stroke-linejoin="round"/><path d="M268 232 Q280 242 292 232" fill="{CORAL}"/>')
        if kind == 'talk':
            return (f'<ellipse cx="280" cy="230" rx="14" ry="12" fill="{NAVY}"/>'
                    f'<ellipse cx="280" cy="236" rx="8" ry="5" fill="{CORAL}"/>')
        if kind == 'worried':
            return (f'<path d="M262 234 q6 -6 12 0 q6 6 12 0 q6 -6 12 0" fill="none" stroke="{NAVY}" '
                    f'stroke-width="{w(6)}" stroke-linecap="round"/>')
        if kind == 'sad':
            return (f'<path d="M264 236 Q280 224 296 236" fill="none" stroke="{NAVY}" stroke-width="{w(6)}" '
                    f'stroke-linecap="round"/>')
        if kind == 'flat':
            return (f'<path d="M266 232 H294" fill="none" stroke="{NAVY}" stroke-width="{w(6)}" '
                    f'stroke-linecap="round"/>')
        if kind == 'chatter':
            return (f'<path d="M258 232 l6 -6 l6 6 l6 -6 l6 6 l6 -6 l6 6 l6 -6" fill="none" stroke="{NAVY}" '
                    f'stroke-width="{w(5)}" stroke-linecap="round" stroke-linejoin="round"/>')
        if kind == 'o':
            return f'<ellipse cx="280" cy="232" rx="9" ry="11" fill="{NAVY}"/>'
        raise ValueError(kind)


def _face(brows, eyes, mouth, cheeks=0.35, sweat=False):
    def draw(p):
        parts = [p.brows(brows), p.eyes(eyes), p.nose(), p.cheeks(cheeks), p.mouth(mouth)]
        if sweat:
            parts.append(sweat_drop(372, 110, 0.8, p.pen))
        return ''.join(parts)
    return draw


FACES = {
    'smile': _face('calm', 'open', 'smile'),
    'grin': _face('up', 'open', 'grin'),
    'happy': _face('up', 'closed', 'grin'),
    'talk': _face('calm', 'open', 'talk'),
    'ask': _face('up', 'open', 'talk'),
    'worried': _face('worried', 'open', 'worried', sweat=True),
    'concerned': _face('worried', 'open', 'sad'),
    'tired': _face('calm', 'tired', 'flat', cheeks=0.2),
    'cold': _face('worried', 'open', 'chatter', cheeks=0.2),
    'sleep': _face('calm', 'shut', 'flat', cheeks=0.3),
    'awake': _face('worried', 'open', 'flat', cheeks=0.2),
    'sad': _face('worried', 'tired', 'sad', cheeks=0.2),
    'calm': _face('calm', 'open', 'flat'),
    'relieved': _face('up', 'closed', 'smile'),
}


def sweat_drop(x, y, s, pen):
    return (f'<path d="M{x} {y} c {4*s} {12*s} {14*s} {20*s} {14*s} {30*s} a {14*s} {14*s} 0 0 1 {-28*s} 0 '
            f'c 0 {-10*s} {10*s} {-18*s} {14*s} {-30*s} Z" fill="{SOFT_BLUE}" stroke="{NAVY}" '
            f'stroke-width="{pen(5)}" stroke-linejoin="round"/>')


def phone(cx, cy, rot, pen, w=54, h=96):
    """A phone, centre (cx, cy), turned rot degrees clockwise."""
    return (f'<g transform="rotate({rot} {cx} {cy})">'
            f'<rect x="{cx - w / 2}" y="{cy - h / 2}" width="{w}" height="{h}" rx="10" fill="{NAVY}" '
            f'stroke="{NAVY}" stroke-width="{pen(8)}" stroke-linejoin="round"/>'
            f'<rect x="{cx - w / 2 + 7}" y="{cy - h / 2 + 10}" width="{w - 14}" height="{h - 26}" rx="4" fill="{SOFT_BLUE}"/>'
            f'<path d="M{cx - w / 2 + 12} {cy - h / 2 + 22} l14 -6" stroke="{WHITE}" stroke-width="{pen(4)}" '
            f'stroke-linecap="round" opacity="0.6"/></g>')


def baby(cx, cy, s, pen, skin='medium', blanket=SOFT_BLUE, face='sleep', cry=False):
    """A swaddled baby lying across, head centre at (cx, cy) (head radius 44 s), body to the right."""
    tone, shade, crease = SKINS[skin]
    k = s
    body = (f'M{cx + 20 * k} {cy - 52 * k} C {cx + 120 * k} {cy - 70 * k} {cx + 200 * k} {cy - 40 * k} '
            f'{cx + 206 * k} {cy} C {cx + 200 * k} {cy + 44 * k} {cx + 120 * k} {cy + 64 * k} '
            f'{cx + 20 * k} {cy + 52 * k} Z')
    hood = f'M{cx - 58 * k} {cy + 10 * k} A{60 * k} {62 * k} 0 1 1 {cx + 40 * k} {cy + 44 * k} Z'
    eyes = (f'<path d="M{cx - 22 * k} {cy - 4 * k} q8 6 16 0 M{cx + 8 * k} {cy - 4 * k} q8 6 16 0" '
            f'fill="none" stroke="{NAVY}" stroke-width="{pen(4)}" stroke-linecap="round"/>')
    if face == 'awake':
        eyes = (f'<circle cx="{cx - 14 * k}" cy="{cy - 4 * k}" r="{6 * k}" fill="{NAVY}"/>'
                f'<circle cx="{cx + 16 * k}" cy="{cy - 4 * k}" r="{6 * k}" fill="{NAVY}"/>')
    mouth = (f'<path d="M{cx - 8 * k} {cy + 18 * k} q8 6 16 0" fill="none" stroke="{NAVY}" '
             f'stroke-width="{pen(4)}" stroke-linecap="round"/>')
    if cry:
        eyes = (f'<path d="M{cx - 24 * k} {cy - 8 * k} l14 6 M{cx + 24 * k} {cy - 8 * k} l-14 6" '
                f'fill="none" stroke="{NAVY}" stroke-width="{pen(4)}" stroke-linecap="round"/>')
        mouth = (f'<ellipse cx="{cx}" cy="{cy + 20 * k}" rx="{11 * k}" ry="{9 * k}" fill="{NAVY}"/>'
                 f'<path d="M{cx - 20 * k} {cy + 2 * k} q-4 14 2 20" fill="none" stroke="{SOFT_BLUE}" '
                 f'stroke-width="{pen(5)}" stroke-linecap="round"/>')
    return (f'<g stroke-linejoin="round">'
            f'<path d="{body}" fill="{blanket}" stroke="{NAVY}" stroke-width="{pen(6)}"/>'
            f'<path d="M{cx + 60 * k} {cy - 40 * k} Q{cx + 90 * k} {cy} {cx + 60 * k} {cy + 42 * k}" fill="none" '
            f'stroke="{NAVY}" stroke-width="{pen(4)}" opacity="0.35"/>'
            f'<path d="{hood}" fill="{blanket}" stroke="{NAVY}" stroke-width="{pen(6)}"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{44 * k}" fill="{tone}" stroke="{NAVY}" stroke-width="{pen(6)}"/>'
            f'<path d="M{cx - 10 * k} {cy - 40 * k} q10 -12 22 -2" fill="none" stroke="{HAIR_DARK}" '
            f'stroke-width="{pen(5)}" stroke-linecap="round"/>'
            f'{eyes}'
            f'<circle cx="{cx - 26 * k}" cy="{cy + 14 * k}" r="{8 * k}" fill="{CORAL}" opacity="0.4"/>'
            f'<circle cx="{cx + 26 * k}" cy="{cy + 14 * k}" r="{8 * k}" fill="{CORAL}" opacity="0.4"/>'
            f'{mouth}</g>')


def disc(cx, cy, r, pen, fill=OFF_WHITE, clip_id=None):
    """A round picture frame like the habit pictures of screen 52: a navy base 10 px below, the
    face and its outline. Returns (frame markup, clip path markup or '')."""
    frame = (f'<circle cx="{cx}" cy="{cy + 10}" r="{r}" fill="{NAVY}"/>'
             f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" stroke="{NAVY}" stroke-width="6"/>')
    clip = (f'<clipPath id="{clip_id}"><circle cx="{cx}" cy="{cy}" r="{r - 3}"/></clipPath>'
            if clip_id else '')
    return frame, clip
