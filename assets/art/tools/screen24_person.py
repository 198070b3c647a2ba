#!/usr/bin/env python3
"""Draw the five states of the unwell adult of screens 24 to 29 from shared parts.

Every state uses the same 560 x 800 canvas with the figure standing on the same spot, so the
screen can swap one picture for the next in place. The person has light skin, short dark hair, a
soft-blue jumper and deep-blue trousers. Run:  python3 assets/art/tools/screen24_person.py

  Screen24_Flu         flu-like: tissue at the nose, red nose, tired eyes
  Screen24_Fever       worse: hand on the hot forehead, thermometer, heat waves
  Screen24_Shivering   shivering and aching: arms wrapped round, gripping the aching upper arms
  Screen24_Breathless  very short of breath: hand on the chest, mouth open, breath puffs
  Screen24_Faint       dizzy and faint: hand on the head, spiral eyes, stars, pale face
"""
import os

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')

NAVY = '#1F3A5F'
SKIN, SKIN_SHADE, CREASE = '#F1C27D', '#D9A55F', '#B07A3E'
HAIR = '#3B2A20'
JUMPER = '#8ECAE6'
TROUSERS, TROUSERS_SHADE = '#3D5A80', '#2F4866'
CORAL, YELLOW, SOFT_BLUE = '#E76F51', '#E9C46A', '#8ECAE6'

SHOULDER_L, SHOULDER_R = (212, 300), (348, 300)


def arm(points, hand, thumb_angle=-20):
    """A sleeved arm along `points` (shoulder, elbow, wrist) ending in a mitten hand at `hand`."""
    d = 'M%g %g' % points[0] + ''.join(' L%g %g' % p for p in points[1:])
    hx, hy = hand
    return f'''
  <g fill="none" stroke-linecap="round" stroke-linejoin="round">
    <path d="{d}" stroke="{NAVY}" stroke-width="58"/>
    <ellipse cx="{hx}" cy="{hy}" rx="29" ry="31" fill="{NAVY}" stroke="{NAVY}" stroke-width="12"/>
    <path d="{d}" stroke="{SKIN}" stroke-width="40"/>
    <ellipse cx="{hx}" cy="{hy}" rx="29" ry="31" fill="{SKIN}"/>
    <path d="{d}" stroke="{JUMPER}" stroke-width="46" stroke-dasharray="{_len(points) - 34} 999"/>
    <ellipse cx="{hx + 16}" cy="{hy - 12}" rx="9" ry="15" fill="{SKIN}" stroke="{NAVY}" stroke-width="5"
             transform="rotate({thumb_angle} {hx + 16} {hy - 12})"/>
  </g>'''


def _len(points):
    total = 0.0
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        total += ((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5
    return round(total, 1)


def body():
    return f'''
  <ellipse cx="280" cy="782" rx="150" ry="13" fill="{NAVY}" opacity="0.15"/>
  <g fill="{NAVY}" stroke="{NAVY}" stroke-width="12" stroke-linejoin="round">
    <rect x="258" y="226" width="44" height="60" rx="10"/>
    <path d="M194 505 H366 L362 752 H290 L284 590 H276 L270 752 H198 Z"/>
    <path d="M186 296 C 186 282 198 276 212 274 L 254 268 C 264 288 296 288 306 268 L 348 274 C 362 276 374 282 374 296 L 366 530 C 318 542 242 542 194 530 Z"/>
    <path d="M200 746 H270 V770 C 270 779 264 784 254 784 H186 C 172 784 168 774 174 764 C 180 754 188 748 200 746 Z"/>
    <path d="M360 746 H290 V770 C 290 779 296 784 306 784 H374 C 388 784 392 774 386 764 C 380 754 372 748 360 746 Z"/>
  </g>
  <rect x="258" y="226" width="44" height="60" rx="10" fill="{SKIN}"/>
  <rect x="258" y="226" width="44" height="36" fill="{SKIN_SHADE}"/>
  <path d="M194 505 H366 L362 752 H290 L284 590 H276 L270 752 H198 Z" fill="{TROUSERS}"/>
  <path d="M330 525 L328 752 H362 L366 525 Z" fill="{TROUSERS_SHADE}"/>
  <path d="M200 746 H270 V770 C 270 779 264 784 254 784 H186 C 172 784 168 774 174 764 C 180 754 188 748 200 746 Z" fill="#FFFFFF"/>
  <path d="M360 746 H290 V770 C 290 779 296 784 306 784 H374 C 388 784 392 774 386 764 C 380 754 372 748 360 746 Z" fill="#FFFFFF"/>
  <path d="M172 772 H270 V776 C 270 781 264 784 254 784 H186 C 176 784 170 780 172 772 Z" fill="#E6E6E6"/>
  <path d="M388 772 H290 V776 C 290 781 296 784 306 784 H374 C 384 784 390 780 388 772 Z" fill="#E6E6E6"/>
  <path d="M186 296 C 186 282 198 276 212 274 L 254 268 C 264 288 296 288 306 268 L 348 274 C 362 276 374 282 374 296 L 366 530 C 318 542 242 542 194 530 Z" fill="{JUMPER}"/>
  <path d="M336 276 C 356 278 372 284 374 296 L 366 530 C 356 532 346 534 334 535 Z" fill="{NAVY}" opacity="0.16"/>
  <path d="M196 506 C 244 518 316 518 364 506 L 366 530 C 318 542 242 542 194 530 Z" fill="{NAVY}" opacity="0.16"/>
  <path d="M252 270 C 262 292 298 292 308 270" fill="none" stroke="{NAVY}" stroke-width="6" stroke-linecap="round"/>'''


def head(face, pale=False):
    """Head with ears and short hair; `face` draws brows, eyes, nose and mouth."""
    pale_overlay = (f'<ellipse cx="280" cy="172" rx="74" ry="82" fill="#FFFFFF" opacity="0.28"/>'
                    if pale else '')
    return f'''
  <g fill="{NAVY}" stroke="{NAVY}" stroke-width="12" stroke-linejoin="round">
    <circle cx="206" cy="180" r="15"/><circle cx="354" cy="180" r="15"/>
    <ellipse cx="280" cy="172" rx="74" ry="82"/>
    <path d="M204 160 C 196 96 236 66 282 66 C 328 66 366 96 356 160 C 348 132 322 116 282 116 C 240 116 214 132 204 160 Z"/>
  </g>
  <circle cx="206" cy="180" r="15" fill="{SKIN}"/><circle cx="354" cy="180" r="15" fill="{SKIN}"/>
  <circle cx="208" cy="181" r="6" fill="{SKIN_SHADE}"/><circle cx="352" cy="181" r="6" fill="{SKIN_SHADE}"/>
  <ellipse cx="280" cy="172" rx="74" ry="82" fill="{SKIN}"/>
  {pale_overlay}
  <path d="M204 160 C 196 96 236 66 282 66 C 328 66 366 96 356 160 C 348 132 322 116 282 116 C 240 116 214 132 204 160 Z" fill="{HAIR}"/>
  <path d="M214 132 C 226 104 250 96 270 98 C 252 108 236 122 226 146 Z" fill="{HAIR}"/>
  <path d="M236 86 Q262 76 290 80" fill="none" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" opacity="0.35"/>
  {face}'''


def eyes_tired():
    return f'''
  <path d="M232 146 Q246 136 262 142 M298 142 Q314 136 328 146" fill="none" stroke="{HAIR}" stroke-width="7" stroke-linecap="round"/>
  <ellipse cx="252" cy="172" rx="9" ry="10" fill="{NAVY}"/><ellipse cx="308" cy="172" rx="9" ry="10" fill="{NAVY}"/>
  <path d="M240 168 Q252 160 264 168 L264 162 L240 162 Z M296 168 Q308 160 320 168 L320 162 L296 162 Z" fill="{SKIN}"/>
  <path d="M240 168 Q252 161 264 168 M296 168 Q308 161 320 168" fill="none" stroke="{NAVY}" stroke-width="5" stroke-linecap="round"/>'''


def eyes_worried():
    return f'''
  <path d="M234 150 L260 138 M326 150 L300 138" fill="none" stroke="{HAIR}" stroke-width="7" stroke-linecap="round"/>
  <ellipse cx="252" cy="172" rx="9" ry="11" fill="{NAVY}"/><ellipse cx="308" cy="172" rx="9" ry="11" fill="{NAVY}"/>
  <circle cx="255" cy="168" r="3" fill="#FFFFFF"/><circle cx="311" cy="168" r="3" fill="#FFFFFF"/>'''


def eyes_dizzy():
    swirl = ('M{0} {1} m-2 0 a2 2 0 1 1 4 0 a5 5 0 1 1 -9 0 a8 8 0 1 1 15 0 a11 11 0 1 1 -20 0')
    return f'''
  <path d="M234 148 Q248 140 262 146 M298 146 Q312 140 326 148" fill="none" stroke="{HAIR}" stroke-width="7" stroke-linecap="round"/>
  <path d="{swirl.format(252, 172)} M{308} {172} m-2 0 a2 2 0 1 1 4 0 a5 5 0 1 1 -9 0 a8 8 0 1 1 15 0 a11 11 0 1 1 -20 0"
        fill="none" stroke="{NAVY}" stroke-width="4.5" stroke-linecap="round"/>'''


def cheeks(opacity=0.35):
    return (f'<circle cx="234" cy="204" r="13" fill="{CORAL}" opacity="{opacity}"/>'
            f'<circle cx="326" cy="204" r="13" fill="{CORAL}" opacity="{opacity}"/>')


NOSE = f'<path d="M274 196 Q280 202 286 196" fill="none" stroke="{CREASE}" stroke-width="5" stroke-linecap="round"/>'


def sweat(x, y, s=1.0):
    return (f'<path d="M{x} {y} c {4*s} {12*s} {14*s} {20*s} {14*s} {30*s} a {14*s} {14*s} 0 0 1 {-28*s} 0 '
            f'c 0 {-10*s} {10*s} {-18*s} {14*s} {-30*s} Z" fill="{SOFT_BLUE}" stroke="{NAVY}" '
            f'stroke-width="5" stroke-linejoin="round"/>')


def svg(title, parts):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="560" height="800" viewBox="0 0 560 800">\n'
            f'  <!-- {title} Generated by tools/screen24_person.py: edit the script, not this file. -->'
            + ''.join(parts) + '\n</svg>\n')


HANG_L = arm([SHOULDER_L, (200, 412), (196, 500)], (196, 524), thumb_angle=20)
HANG_R = arm([SHOULDER_R, (360, 412), (364, 500)], (364, 524))


def flu():
    face = eyes_tired() + cheeks(0.45) + f'''
  <circle cx="280" cy="196" r="12" fill="{CORAL}" opacity="0.55"/>
  {NOSE}
  <path d="M264 236 Q280 228 296 236" fill="none" stroke="{NAVY}" stroke-width="6" stroke-linecap="round"/>'''
    tissue = f'''
  <path d="M300 186 C 316 176 336 182 340 198 C 350 206 346 222 334 226 C 326 238 306 236 300 226 C 290 220 290 196 300 186 Z"
        fill="#FFFFFF" stroke="{NAVY}" stroke-width="5" stroke-linejoin="round"/>
  <path d="M312 196 Q320 204 316 214" fill="none" stroke="#E6E6E6" stroke-width="4" stroke-linecap="round"/>'''
    hand_to_nose = arm([SHOULDER_R, (402, 396), (352, 250)], (344, 230), thumb_angle=-50)
    return svg('Screen 24, flu-like: sniffly, tired, tissue at the nose.',
               [body(), HANG_L, head(face), tissue, hand_to_nose, sweat(372, 96, 0.8)])


def fever():
    face = eyes_worried() + cheeks(0.55) + f'''
  {NOSE}
  <path d="M266 236 Q280 230 294 236" fill="none" stroke="{NAVY}" stroke-width="6" stroke-linecap="round"/>
  <path d="M288 234 L350 250" stroke="{NAVY}" stroke-width="14" stroke-linecap="round"/>
  <path d="M288 234 L350 250" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round"/>
  <circle cx="352" cy="251" r="8" fill="#D62828" stroke="{NAVY}" stroke-width="4"/>'''
    heat = f'''
  <g fill="none" stroke="{CORAL}" stroke-width="8" stroke-linecap="round">
    <path d="M196 92 q-9 -12 0 -24 q9 -12 0 -24"/>
    <path d="M366 92 q-9 -12 0 -24 q9 -12 0 -24"/>
  </g>'''
    hand_on_head = arm([SHOULDER_R, (420, 220), (340, 126)], (318, 112), thumb_angle=-80)
    return svg('Screen 24, worse: hot forehead, thermometer, heat waves.',
               [body(), HANG_L, heat, head(face), hand_on_head, sweat(212, 118, 0.8)])


def shivering():
    face = eyes_worried() + cheeks(0.3) + f'''
  {NOSE}
  <path d="M258 234 l6 -6 l6 6 l6 -6 l6 6 l6 -6 l6 6 l6 -6" fill="none" stroke="{NAVY}" stroke-width="5"
        stroke-linecap="round" stroke-linejoin="round"/>'''
    # Arms folded round the body, each hand gripping the other upper arm (the aching muscles).
    left = arm([SHOULDER_L, (212, 440), (324, 372)], (336, 356), thumb_angle=-60)
    right = arm([SHOULDER_R, (350, 446), (236, 368)], (224, 352), thumb_angle=40)
    shiver = f'''
  <g fill="none" stroke="{SOFT_BLUE}" stroke-width="8" stroke-linecap="round">
    <path d="M150 300 l-16 -8 M144 340 h-22 M150 380 l-16 8"/>
    <path d="M410 300 l16 -8 M416 340 h22 M410 380 l16 8"/>
    <path d="M170 600 l-14 -6 M168 640 h-18 M408 600 l14 -6 M410 640 h18"/>
  </g>'''
    return svg('Screen 24, shivering and aching: arms wrapped round, teeth chattering. The aching '
               'upper arm (for the pointer) is at about (212, 356).',
               [body(), shiver, left, right, head(face), sweat(372, 100, 0.8)])


def breathless():
    face = eyes_worried() + cheeks(0.3) + f'''
  {NOSE}
  <ellipse cx="280" cy="232" rx="14" ry="18" fill="{NAVY}"/>
  <ellipse cx="280" cy="240" rx="8" ry="7" fill="{CORAL}"/>'''
    puffs = f'''
  <g fill="none" stroke="{SOFT_BLUE}" stroke-width="9" stroke-linecap="round">
    <path d="M318 226 q22 -10 44 0 q22 10 44 0"/>
    <path d="M326 254 q18 -8 36 0 q18 8 36 0"/>
  </g>'''
    hand_on_chest = arm([SHOULDER_R, (392, 410), (318, 356)], (300, 344), thumb_angle=-70)
    return svg('Screen 24, very short of breath: hand on the chest, mouth open, breath puffs.',
               [body(), HANG_L, head(face), puffs, hand_on_chest,
                sweat(372, 100, 0.8), sweat(196, 120, 0.7)])


def faint():
    face = eyes_dizzy() + f'''
  {NOSE}
  <path d="M262 236 q6 -6 12 0 q6 6 12 0 q6 -6 12 0" fill="none" stroke="{NAVY}" stroke-width="6" stroke-linecap="round"/>'''
    star = ('M{0} {1} l6 14 l15 1 l-12 9 l4 15 l-13 -8 l-13 8 l4 -15 l-12 -9 l15 -1 Z')
    stars = f'''
  <ellipse cx="280" cy="56" rx="120" ry="26" fill="none" stroke="{NAVY}" stroke-width="4" stroke-dasharray="14 14" opacity="0.45"/>
  <g fill="{YELLOW}" stroke="{NAVY}" stroke-width="4" stroke-linejoin="round">
    <path d="{star.format(170, 28)}"/><path d="{star.format(300, 66)}"/><path d="{star.format(384, 22)}"/>
  </g>'''
    hand_on_head = arm([SHOULDER_R, (430, 236), (374, 158)], (360, 140), thumb_angle=-60)
    return svg('Screen 24, dizzy and faint from low blood pressure: hand on the head, spiral eyes, '
               'stars, pale face.',
               [body(), HANG_L, head(face, pale=True), stars, hand_on_head])


def main():
    for name, make in (('Screen24_Flu', flu), ('Screen24_Fever', fever),
                       ('Screen24_Shivering', shivering), ('Screen24_Breathless', breathless),
                       ('Screen24_Faint', faint)):
        with open(os.path.join(ART, name + '.svg'), 'w') as f:
            f.write(make())


if __name__ == '__main__':
    main()
