#!/usr/bin/python3
"""The factory skin of Quarvex: draws its pictures with cairo and writes the skin documents.

    QuarvexSkin.py DATA_FOLDER (stereo|mono) FONTS_FOLDER FONTS_LICENCE

writes, inside the plug-in's data folder, Skins/default.xml with its pictures and fonts in
Skins/default/, and the about box, About/about.xml with its pictures. Beside the pictures,
Skins/default/parameter-labels.txt says under which label the skin shows each parameter, for the
project's host to name the editor's controls. Everything the skin shows is
placed here once: the panels drawn into the background and the widgets placed over them come from
the same layout, so a change of size, spacing or colour is one edit here and a rebuild. The stereo
and mono builds differ only in their meters (one bar per channel).
"""

import math
import os
import shutil
import sys
from xml.sax.saxutils import quoteattr

import cairo

# --- Palette and type ------------------------------------------------------------------------

def rgb(hex_text, alpha=1.0):
    value = int(hex_text.lstrip("#"), 16)
    return ((value >> 16) / 255.0, ((value >> 8) & 255) / 255.0, (value & 255) / 255.0, alpha)

BACKDROP_TOP = "#1b1e23"
BACKDROP_BOTTOM = "#111317"
BAR_TOP = "#262a31"
BAR_BOTTOM = "#1d2026"
PANEL_TOP = "#23272e"
PANEL_BOTTOM = "#1c1f25"
PANEL_EDGE = "#323841"
WELL = "#0c0e11"
WELL_EDGE = "#2b3038"
GRID_LINE = "#1d2228"
GRID_AXIS = "#2c333c"
AXIS_LABEL = "#5d6670"
ACCENT = "#ff7a2f"
ACCENT_SOFT = "#ffae70"
TRACK = "#2d333b"
KNOB_LIGHT = "#434a54"
KNOB_DARK = "#1f2328"
POINTER = "#f2f4f7"
TITLE = "#e9edf2"
LABEL = "#8d96a0"
VALUE = "#dfe5eb"
EQ_CURVE = "#4fd1c5"
METER_LOW = "#3fb950"
METER_MID = "#e3b341"
METER_HIGH = "#f85149"

FONT = "DejaVu Sans"
FONT_FILES = ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf")
LABEL_SIZE = 10
VALUE_SIZE = 10
TITLE_SIZE = 11

GRID = 8                # every position and size is a multiple of this
MARGIN = 16             # around the panels
GAP = 12                # between panels
HEADER = 28             # a panel's title strip
PADDING = 12            # inside a panel, below its title
CELL = 64               # width of a control's column
LABEL_HEIGHT = 14
VALUE_HEIGHT = 14
FRAMES = 101            # film-strip frames of a knob: one per percent

KNOB_SIZES = {"large": 60, "medium": 44, "small": 36}

# --- Drawing helpers -------------------------------------------------------------------------

def surface(width, height):
    return cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)


def rounded(cr, x, y, w, h, r):
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    cr.close_path()


def vertical_gradient(y0, y1, top, bottom):
    gradient = cairo.LinearGradient(0, y0, 0, y1)
    gradient.add_color_stop_rgba(0, *rgb(top))
    gradient.add_color_stop_rgba(1, *rgb(bottom))
    return gradient


def save(image, folder, name):
    os.makedirs(folder, exist_ok=True)
    image.write_to_png(os.path.join(folder, name))


# A knob's sweep: 270 degrees from lower left to lower right, through the top.
START = math.radians(135)
SWEEP = math.radians(270)


def draw_knob(cr, size, position, bipolar):
    c = size / 2.0
    outer = c - 2.0
    body = outer - 6.5
    angle = START + SWEEP * position
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    # The track and the value arc around the body.
    cr.set_line_width(3.0)
    cr.set_source_rgba(*rgb(TRACK))
    cr.arc(c, c, outer - 1.5, START, START + SWEEP)
    cr.stroke()
    origin = START + SWEEP / 2 if bipolar else START
    low, high = sorted((origin, angle))
    if high - low > 1e-3:
        cr.set_source_rgba(*rgb(ACCENT))
        cr.arc(c, c, outer - 1.5, low, high)
        cr.stroke()
    # The body: a soft shadow, a lit dome and a thin rim.
    cr.set_source_rgba(0, 0, 0, 0.45)
    cr.arc(c, c + 1.5, body + 1.0, 0, 2 * math.pi)
    cr.fill()
    dome = cairo.RadialGradient(c - body * 0.35, c - body * 0.45, body * 0.1, c, c, body * 1.1)
    dome.add_color_stop_rgba(0, *rgb(KNOB_LIGHT))
    dome.add_color_stop_rgba(1, *rgb(KNOB_DARK))
    cr.set_source(dome)
    cr.arc(c, c, body, 0, 2 * math.pi)
    cr.fill()
    cr.set_line_width(1.0)
    cr.set_source_rgba(1, 1, 1, 0.08)
    cr.arc(c, c, body - 0.5, math.radians(200), math.radians(340))
    cr.stroke()
    cr.set_source_rgba(0, 0, 0, 0.6)
    cr.arc(c, c, body, 0, 2 * math.pi)
    cr.stroke()
    # The pointer.
    cr.set_line_width(max(2.0, size / 22.0))
    cr.set_source_rgba(*rgb(POINTER))
    cr.move_to(c + math.cos(angle) * body * 0.35, c + math.sin(angle) * body * 0.35)
    cr.line_to(c + math.cos(angle) * body * 0.82, c + math.sin(angle) * body * 0.82)
    cr.stroke()


def knob_strip(size, bipolar):
    image = surface(size, size * FRAMES)
    cr = cairo.Context(image)
    for frame in range(FRAMES):
        cr.save()
        cr.translate(0, frame * size)
        draw_knob(cr, size, frame / (FRAMES - 1), bipolar)
        cr.restore()
    return image


def draw_led_button(cr, w, h, lit):
    rounded(cr, 0.5, 0.5, w - 1, h - 1, h / 2 - 0.5)
    cr.set_source(vertical_gradient(0, h, "#2e333b" if not lit else "#3a2a20", "#22262c" if not lit else "#2a1e17"))
    cr.fill_preserve()
    cr.set_line_width(1.0)
    cr.set_source_rgba(*rgb(ACCENT if lit else "#3a4049", 0.9 if lit else 1.0))
    cr.stroke()
    r = h * 0.22
    cx, cy = h / 2 + 1, h / 2
    if lit:
        glow = cairo.RadialGradient(cx, cy, 0, cx, cy, r * 3)
        glow.add_color_stop_rgba(0, *rgb(ACCENT, 0.6))
        glow.add_color_stop_rgba(1, *rgb(ACCENT, 0.0))
        cr.set_source(glow)
        cr.arc(cx, cy, r * 3, 0, 2 * math.pi)
        cr.fill()
    cr.set_source_rgba(*rgb(ACCENT_SOFT if lit else "#4a515b"))
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    cr.fill()


def led_button_strip(w, h, lit_frames):
    """A two-frame switch: frame 0 for the value 0, frame 1 for 1; lit_frames says which glow."""
    image = surface(w, h * 2)
    cr = cairo.Context(image)
    for frame in range(2):
        cr.save()
        cr.translate(0, frame * h)
        draw_led_button(cr, w, h, frame in lit_frames)
        cr.restore()
    return image


def draw_power(cr, size, lit):
    c = size / 2.0
    cr.set_source(vertical_gradient(0, size, "#2f343c", "#1f2328"))
    cr.arc(c, c, c - 1, 0, 2 * math.pi)
    cr.fill_preserve()
    cr.set_line_width(1.0)
    cr.set_source_rgba(*rgb(ACCENT if lit else "#3a4049"))
    cr.stroke()
    colour = ACCENT if lit else "#69717c"
    cr.set_source_rgba(*rgb(colour))
    cr.set_line_width(1.8)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    r = size * 0.26
    cr.arc(c, c + 0.5, r, math.radians(-60), math.radians(240))
    cr.stroke()
    cr.move_to(c, c - r - 1.5)
    cr.line_to(c, c - 0.5)
    cr.stroke()


def power_strip(size, lit_frames):
    image = surface(size, size * 2)
    cr = cairo.Context(image)
    for frame in range(2):
        cr.save()
        cr.translate(0, frame * size)
        draw_power(cr, size, frame in lit_frames)
        cr.restore()
    return image


def draw_icon(cr, icon, w, h, colour):
    cr.set_source_rgba(*rgb(colour))
    cr.set_line_width(1.8)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cx, cy = w / 2.0, h / 2.0
    if icon == "previous":
        cr.move_to(cx + 2.5, cy - 5)
        cr.line_to(cx - 2.5, cy)
        cr.line_to(cx + 2.5, cy + 5)
        cr.stroke()
    elif icon == "next":
        cr.move_to(cx - 2.5, cy - 5)
        cr.line_to(cx + 2.5, cy)
        cr.line_to(cx - 2.5, cy + 5)
        cr.stroke()
    elif icon == "menu":
        for dy in (-4.5, 0, 4.5):
            cr.move_to(cx - 6, cy + dy)
            cr.line_to(cx + 6, cy + dy)
        cr.stroke()
    elif icon in ("undo", "redo"):
        sign = -1 if icon == "undo" else 1
        if sign < 0:
            cr.arc(cx, cy + 1.5, 5, math.radians(180), math.radians(360 + 90))
        else:
            cr.arc_negative(cx, cy + 1.5, 5, math.radians(0), math.radians(-180 - 90))
        cr.stroke()
        tip_x = cx - 5 * 1 if sign < 0 else cx + 5
        cr.move_to(tip_x - 3, cy - 1)
        cr.line_to(tip_x, cy + 2)
        cr.line_to(tip_x + 3, cy - 1)
        cr.stroke()
    elif icon == "presets":
        for dy in (-4, 0, 4):
            cr.arc(cx - 5, cy + dy, 0.9, 0, 2 * math.pi)
            cr.fill()
            cr.move_to(cx - 2, cy + dy)
            cr.line_to(cx + 6, cy + dy)
            cr.stroke()
    elif icon == "save":
        cr.rectangle(cx - 5.5, cy - 5.5, 11, 11)
        cr.stroke()
        cr.rectangle(cx - 2.5, cy - 5.5, 5, 3.5)
        cr.fill()
    elif icon == "info":
        cr.arc(cx, cy, 6.5, 0, 2 * math.pi)
        cr.stroke()
        cr.arc(cx, cy - 3, 1.0, 0, 2 * math.pi)
        cr.fill()
        cr.move_to(cx, cy - 0.5)
        cr.line_to(cx, cy + 3.5)
        cr.stroke()


# The faces of a raised button and of a sunken box, by state: gradient top, bottom, edge.
BUTTON_FACES = {"normal": ("#2a2e35", "#21252b", "#3a4049"), "hover": ("#343943", "#282c33", "#4a515b"),
                "pushed": ("#1a1d22", "#1f2328", "#3a4049")}
BOX_FACES = {"normal": ("#15181c", "#111317", "#353b44"), "hover": ("#1b1f24", "#15181c", ACCENT),
             "pushed": ("#0e1013", "#121418", ACCENT)}


def face(w, h, radius, colours):
    """A picture of a rounded face with its edge, and the context to draw on it."""
    image = surface(w, h)
    cr = cairo.Context(image)
    draw_face(cr, w, h, radius, colours)
    return image, cr


def draw_face(cr, w, h, radius, colours):
    top, bottom, edge = colours
    rounded(cr, 0.5, 0.5, w - 1, h - 1, radius)
    cr.set_source(vertical_gradient(0, h, top, bottom))
    cr.fill_preserve()
    cr.set_line_width(1.0)
    cr.set_source_rgba(*rgb(edge))
    cr.stroke()


def icon_button(icon, w, h, state):
    image, cr = face(w, h, 4, BUTTON_FACES[state])
    draw_icon(cr, icon, w, h, ACCENT if state == "pushed" else ("#f0f3f6" if state == "hover" else "#c3cad2"))
    return image


def glass(w, h, radius, state):
    """The glass of a button whose face and label lie under it: clear at rest, edged in the accent
    colour under the mouse, darker while pressed. Its element takes the mouse over its whole box
    (ignore_mouse_mask_file), not only where the picture is opaque."""
    image = surface(w, h)
    cr = cairo.Context(image)
    if state != "normal":
        rounded(cr, 0.5, 0.5, w - 1, h - 1, radius)
        cr.set_source_rgba(0, 0, 0, 0.25 if state == "pushed" else 0.0)
        cr.fill_preserve()
        cr.set_line_width(1.0)
        cr.set_source_rgba(*rgb(ACCENT))
        cr.stroke()
    return image, cr


def dropdown(w, h, state):
    """The glass over a list's box, with its caret."""
    image, cr = glass(w, h, 3, state)
    cr.set_source_rgba(*rgb(ACCENT))
    cx, cy = w - 9.5, h / 2.0
    cr.move_to(cx - 3.5, cy - 1.5)
    cr.line_to(cx + 3.5, cy - 1.5)
    cr.line_to(cx, cy + 2.5)
    cr.close_path()
    cr.fill()
    return image


def meter_bar(w, h, lit, reduction=False):
    """A vertical bar of segments; the lit copy runs from green through amber to red, a reduction's
    is amber."""
    image = surface(w, h)
    cr = cairo.Context(image)
    cr.set_source_rgba(*rgb(WELL))
    cr.rectangle(0, 0, w, h)
    cr.fill()
    if lit and reduction:
        cr.set_source(vertical_gradient(0, h, METER_HIGH, METER_MID))
    elif lit:
        gradient = cairo.LinearGradient(0, h, 0, 0)
        gradient.add_color_stop_rgba(0.0, *rgb(METER_LOW))
        gradient.add_color_stop_rgba(0.7, *rgb(METER_LOW))
        gradient.add_color_stop_rgba(0.85, *rgb(METER_MID))
        gradient.add_color_stop_rgba(1.0, *rgb(METER_HIGH))
        cr.set_source(gradient)
    else:
        cr.set_source_rgba(*rgb("#1c2127"))
    for y in range(h - 2, 0, -3):
        cr.rectangle(0, y - 1, w, 2)
    cr.fill()
    return image


# --- Layout --------------------------------------------------------------------------------

class Skin:
    """Collects the background's drawing steps and the skin's widgets, both placed in pixels."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.panels = []        # (x, y, w, h, title)
        self.wells = []         # (x, y, w, h)
        self.boxes = []         # (x, y, w, h) of the lists' values
        self.graph_grids = []   # (x, y, w, h, kind)
        self.widgets = []       # XML lines, in drawing order
        self.section = ""       # the panel or the group inside it that the next controls belong to
        self.labels = {}        # parameter identifier: "SECTION: LABEL" as the skin shows it

    def place(self, x, y):
        return "h_position='%d' v_position='%d'" % (x, y)

    def text(self, x, y, w, h, value, colour=LABEL, size=LABEL_SIZE, bold=False, align="center", string_id=None):
        source = "string_id=%s" % quoteattr(string_id) if string_id else "value=%s" % quoteattr(value)
        self.widgets.append(
            "<TEXT %s %s width='%d' height='%d' text_color='%s' font_size='%d'%s text_h_align='%s' fit_text='ellipsis'/>"
            % (self.place(x, y), source, w, h, colour, size, " font_weight='bold'" if bold else "", align))

    def axis_label(self, x, y, value, align):
        self.text(x, y, 32, 12, value, colour=AXIS_LABEL, size=8, align=align)

    def value_text(self, x, y, w, param):
        self.widgets.append(
            "<PARAM_TEXT %s param_id='%s' width='%d' height='%d' text_color='%s' font_size='%d' text_h_align='center'"
            " fit_text='ellipsis'%s/>" % (self.place(x, y), param, w, VALUE_HEIGHT, VALUE, VALUE_SIZE,
                                          value_content(param)))

    def name(self, param, label):
        """Records the label that shows the parameter, with the section it sits in."""
        self.labels[param] = "%s: %s" % (self.section, label) if self.section else label

    def knob(self, x, y, param, label, size="small", bipolar=False, cell=CELL, named=None):
        """A knob in a column cell pixels wide: its label above, its value below; named where its label
        alone does not tell it from its neighbours' (a band's GAIN)."""
        self.name(param, named or label)
        side = KNOB_SIZES[size]
        strip = "knob-%s%s.png" % (size, "-bipolar" if bipolar else "")
        self.text(x, y, cell, LABEL_HEIGHT, label)
        self.widgets.append(
            "<IMAGE_PARAM_KNOB %s param_id='%s' image='default/%s' images_count='%d' reset_modifier_key='ctrl'/>"
            % (self.place(x + (cell - side) // 2, y + LABEL_HEIGHT + 2), param, strip, FRAMES))
        self.value_text(x, y + LABEL_HEIGHT + 2 + side + 2, cell, param)
        return LABEL_HEIGHT + 2 + side + 2 + VALUE_HEIGHT

    def switch(self, x, y, param, label, lit_when="on"):
        """An LED switch with its label to the right."""
        self.name(param, label)
        image = "switch-lit-%s.png" % lit_when
        self.widgets.append("<IMAGE_PARAM_BUTTON %s param_id='%s' image='default/%s' images_count='2'/>"
                            % (self.place(x, y), param, image))
        self.text(x + 34, y + 1, 72, 16, label, align="left")

    def power(self, x, y, param, lit_when="on", label="POWER"):
        self.name(param, label)
        self.widgets.append("<IMAGE_PARAM_BUTTON %s param_id='%s' image='default/power-lit-%s.png' images_count='2'/>"
                            % (self.place(x, y), param, lit_when))

    def menu(self, x, y, w, param, label=None):
        """A drop-down list: a box showing the value that opens the list of values."""
        self.name(param, label or "LIST")
        if label:
            self.text(x, y, w, LABEL_HEIGHT, label)
            y += LABEL_HEIGHT + 2
        self.boxes.append((x, y, w, 20))
        self.widgets.append(
            "<PARAM_TEXT %s param_id='%s' width='%d' height='20' text_color='%s' font_size='%d' text_h_align='left'"
            " fit_text='ellipsis' content='{text_value}'/>" % (self.place(x + 8, y), param, w - 24, VALUE, VALUE_SIZE))
        self.widgets.append(
            "<IMAGE_PARAM_MENU_BUTTON %s param_id='%s' image='default/dropdown-%d.png'"
            " image_hover='default/dropdown-%d-hover.png' image_pushed='default/dropdown-%d-pushed.png'"
            " ignore_mouse_mask_file='true' content='{text_value}'/>"
            % (self.place(x, y), param, w, w, w))

    def action(self, x, y, icon, action, w=28, h=24):
        self.widgets.append(
            "<IMAGE_ACTION_BUTTON %s action='%s' image='default/button-%s.png' image_hover='default/button-%s-hover.png'"
            " image_pushed='default/button-%s-pushed.png'/>" % (self.place(x, y), action, icon, icon, icon))

    def meter(self, x, y, h, params, reduction=False):
        """Side-by-side bars, one per channel. A gain reduction (0 dB at rest) hangs from the top: its
        bar is lit above the level and dark below it."""
        lit, dark = "default/meter-%d-%s.png" % (h, "reduction" if reduction else "lit"), "default/meter-%d.png" % h
        if reduction:
            lit, dark = dark, lit
        for i, param in enumerate(params):
            self.widgets.append(
                "<IMAGE_PARAM_LINEAR_METER %s param_id='%s' image='%s' image_selected='%s'/>"
                % (self.place(x + i * 8, y), param, dark, lit))
        return len(params) * 8 - 2

    def panel(self, x, y, w, h, title, power=None):
        self.panels.append((x, y, w, h))
        self.section = title
        self.text(x + 14, y + 6, w - 28, 16, title, colour=TITLE, size=TITLE_SIZE, bold=True, align="left")
        if power:
            self.power(x + w - 26, y + 4, *power)
        return x + PADDING, y + HEADER + 4

    def well(self, x, y, w, h):
        self.wells.append((x, y, w, h))


def channel_meters(stereo):
    """The private outputs of each meter: the peak of each channel, in the chain's order."""
    count = 2 if stereo else 1
    index = 0
    meters = {}

    def take(name, n):
        nonlocal index
        meters[name] = ["dsp.private_output%d" % (index + 2 * k) for k in range(n)]
        index += 2 * n

    take("input", count)
    meters["gate_reduction"] = ["dsp.private_output%d" % index]
    index += 1
    meters["comp_reduction"] = ["dsp.private_output%d" % index]
    index += 1
    take("makeup", count)
    take("pre_eq", count)
    take("core", count)
    take("post_eq", count)
    meters["limiter_reduction"] = ["dsp.private_output%d" % index]
    index += 1
    take("output", count)
    return meters


def param(index):
    return "dsp.input%d" % index


# The effect's input parameters by name, as the plug-in lists them ("Bypass" first).
PARAMS = [
    "Bypass", "In Gain", "Side Chain", "G Threshold", "G Ratio", "G Attack", "G Release", "C Threshold", "C Ratio",
    "C Attack", "C Release", "Makeup Gain", "Pre Enable", "Pre LC Frequency", "Pre LC Slope", "Pre LS Frequency",
    "Pre LS Gain", "Pre P1 Frequency", "Pre P1 Bandwidth", "Pre P1 Gain", "Pre P2 Frequency", "Pre P2 Bandwidth",
    "Pre P2 Gain", "Pre P3 Frequency", "Pre P3 Bandwidth", "Pre P3 Gain", "Pre HS Frequency", "Pre HS Gain",
    "Pre HC Frequency", "Pre HC Slope", "Pre Comb Frequency", "Pre Comb Mix", "Pre Gain", "Pre Analysis", "Ravage",
    "Dyn Range", "Dyn Attack", "Dyn Release", "Dyn Attack Shape", "Dyn Release Shape", "Dyn Threshold",
    "Dyn Ceiling", "Oversample", "Shift Freq", "Shift Amount", "X+ Down", "Y+ Down", "X+ Up", "Y+ Up", "Y+ Max",
    "X- Down", "Y- Down", "X- Up", "Y- Up", "Y- Max", "Symmetric", "Smooth", "Rectify", "Bit Depth", "Shape Mix",
    "Drive", "Decimation", "Anti Alias", "Mix", "Gain", "Post Enable", "Post LC Frequency", "Post LC Slope",
    "Post LS Frequency", "Post LS Gain", "Post P1 Frequency", "Post P1 Bandwidth", "Post P1 Gain",
    "Post P2 Frequency", "Post P2 Bandwidth", "Post P2 Gain", "Post P3 Frequency", "Post P3 Bandwidth",
    "Post P3 Gain", "Post HS Frequency", "Post HS Gain", "Post HC Frequency", "Post HC Slope", "Post Comb Frequency",
    "Post Comb Mix", "Post Gain", "Post Analysis", "Out Gain", "Limiter",
]


def P(name):
    return param(PARAMS.index(name))


def value_content(param_id):
    """How a value text reads, where the plug-in's own text and unit with a space between would not
    read well: the frequencies and bandwidths come with a space after the number for their unit
    prefix ("20.0 ", "1.00 k"), so their unit follows directly ("20.0 Hz", "1.00 kHz"); the bipolar
    percentages rest at "0 %", not "+0 %"."""
    name = PARAMS[int(param_id[len("dsp.input"):])]
    if name.endswith(("Frequency", "Bandwidth", "Shift Freq")):
        return " content='{text_value}{unit}'"
    if name.endswith(("Attack Shape", "Release Shape", "Comb Mix")):
        return " content='{value} %' value_format='.0'"
    return ""


# The output curves: each equaliser's total response, the distortion's transfer curves.
PRE_EQ_RESPONSE = "dsp.output_curve0"
TRANSFER = "dsp.output_curve12"
FULL_TRANSFER = "dsp.output_curve13"
POST_EQ_RESPONSE = "dsp.output_curve15"

TOP_BAR = 56


def layout(stereo):
    meters = channel_meters(stereo)
    width = 1184
    row_a = TOP_BAR + MARGIN - 4
    row_a_height = 312
    row_b = row_a + row_a_height + GAP
    row_b_height = 112
    row_c = row_b + row_b_height + GAP
    row_c_height = 280
    height = row_c + row_c_height + MARGIN
    skin = Skin(width, height)
    bars = 2 * 8 - 2 if stereo else 6

    # The bar: name, presets, history, menu and the effect's bypass.
    skin.text(MARGIN, 12, 132, 30, "QUARVEX", colour=TITLE, size=22, bold=True, align="left")
    skin.text(MARGIN + 136, 24, 120, 14, "DISTORTION", colour=ACCENT, size=9, bold=True, align="left")
    preset_x = 424
    skin.action(preset_x, 16, "previous", "PreviousPreset")
    skin.well(preset_x + 32, 16, 272, 24)
    skin.text(preset_x + 40, 20, 256, 16, "", colour=VALUE, size=11, string_id="current_preset.name")
    skin.action(preset_x + 308, 16, "next", "NextPreset")
    skin.action(preset_x + 344, 16, "presets", "OpenPresetsMenu")
    skin.action(preset_x + 376, 16, "save", "SavePreset")
    skin.action(width - MARGIN - 200, 16, "undo", "Undo")
    skin.action(width - MARGIN - 168, 16, "redo", "Redo")
    skin.action(width - MARGIN - 128, 16, "info", "DisplayAbout")
    skin.action(width - MARGIN - 96, 16, "menu", "OpenMenu")
    skin.text(width - MARGIN - 60, 20, 36, 16, "ON", align="right")
    skin.power(width - MARGIN - 20, 18, P("Bypass"), "off", label="ON (top right)")

    # Row A: input, dynamics, the distortion core, output.
    x = MARGIN
    w = 112
    cx, cy = skin.panel(x, row_a, w, row_a_height, "INPUT")
    skin.knob(x + (w - CELL) // 2, cy, P("In Gain"), "GAIN", "medium", bipolar=True)
    skin.menu(cx, cy + 96, w - 2 * PADDING, P("Side Chain"), "SIDE CHAIN")
    meter_y, meter_h = cy + 152, 96
    skin.meter(x + (w - bars) // 2, meter_y, meter_h, meters["input"])
    skin.text(x, meter_y + meter_h + 4, w, LABEL_HEIGHT, "LEVEL")
    x += w + GAP

    w = 2 * PADDING + 4 * CELL + 32
    cx, cy = skin.panel(x, row_a, w, row_a_height, "DYNAMICS")
    for row, (title, prefix, reduction) in enumerate((("GATE", "G ", "gate_reduction"),
                                                      ("COMPRESSOR", "C ", "comp_reduction"))):
        ry = cy + row * 96
        skin.text(cx, ry, 4 * CELL, LABEL_HEIGHT, title, colour=ACCENT, bold=True, align="left")
        skin.section = title
        for i, (name, label) in enumerate((("Threshold", "THRESH"), ("Ratio", "RATIO"), ("Attack", "ATTACK"),
                                           ("Release", "RELEASE"))):
            skin.knob(cx + i * CELL, ry + 16, P(prefix + name), label)
        skin.text(cx + 4 * CELL, ry + 16, 32, LABEL_HEIGHT, "GR")
        skin.meter(cx + 4 * CELL + 13, ry + 34, 48, meters[reduction], reduction=True)
    ry = cy + 2 * 96
    skin.text(cx, ry, 4 * CELL, LABEL_HEIGHT, "MAKEUP", colour=ACCENT, bold=True, align="left")
    skin.section = "MAKEUP"
    skin.knob(cx, ry + 16, P("Makeup Gain"), "GAIN", bipolar=True)
    skin.text(cx + CELL, ry + 16, 40, LABEL_HEIGHT, "LEVEL")
    skin.meter(cx + CELL + 20 - bars // 2, ry + 34, 48, meters["makeup"])
    x += w + GAP

    w = width - MARGIN - 112 - GAP - x
    cx, cy = skin.panel(x, row_a, w, row_a_height, "DISTORTION", power=(P("Ravage"), "on"))
    graph = 200
    gx, gy = cx + 4, cy + 4
    skin.well(gx, gy, graph, graph)
    skin.graph_grids.append((gx, gy, graph, graph, "transfer"))
    skin.widgets.append(
        "<CURVE_GRAPH %s curve_id='%s' width='%d' height='%d' color='%s' line_width='1'/>"
        % (skin.place(gx, gy), FULL_TRANSFER, graph, graph, "#7a4a2c"))
    skin.widgets.append(
        "<CURVE_GRAPH %s curve_id='%s' width='%d' height='%d' color='%s' line_width='2'/>"
        % (skin.place(gx, gy), TRANSFER, graph, graph, ACCENT))
    skin.switch(gx, gy + graph + 18, P("Symmetric"), "SYMMETRIC")
    skin.axis_label(gx + 4, gy + 4, "OUT", "left")
    skin.axis_label(gx + graph - 36, gy + graph - 16, "IN", "right")
    kx = gx + graph + 12
    skin.knob(kx, cy, P("Drive"), "DRIVE", "large")
    skin.text(kx, cy + 112, CELL, LABEL_HEIGHT, "LEVEL")
    skin.meter(kx + (CELL - bars) // 2, cy + 130, 96, meters["core"])
    grid = [[("Shape Mix", "SHAPE MIX", False), ("Smooth", "SMOOTH", False), ("Rectify", "RECTIFY", False),
             ("Bit Depth", "BITS", False)],
            [("Decimation", "DECIMATE", False), ("Anti Alias", "ANTI ALIAS", False), ("Shift Freq", "SHIFT FREQ", False),
             ("Shift Amount", "SHIFT", False)],
            [("Mix", "MIX", False), ("Gain", "TRIM", True)]]
    for row, knobs in enumerate(grid):
        for column, (name, label, bipolar) in enumerate(knobs):
            skin.knob(kx + CELL + 8 + column * CELL, cy + row * 88, P(name), label, bipolar=bipolar)
    skin.menu(kx + CELL + 8 + 2 * CELL + (2 * CELL - 96) // 2, cy + 2 * 88 + 14, 96, P("Oversample"), "OVERSAMPLE")
    x += w + GAP

    w = width - MARGIN - x
    cx, cy = skin.panel(x, row_a, w, row_a_height, "OUTPUT")
    skin.knob(x + (w - CELL) // 2, cy, P("Out Gain"), "GAIN", "medium", bipolar=True)
    skin.switch(cx + 4, cy + 104, P("Limiter"), "LIMITER")
    skin.meter(x + w // 2 - 10 - bars, meter_y, meter_h, meters["output"])
    skin.meter(x + w // 2 + 10, meter_y, meter_h, meters["limiter_reduction"], reduction=True)
    skin.text(x + w // 2 - 40, meter_y + meter_h + 4, 40, LABEL_HEIGHT, "LEVEL")
    skin.text(x + w // 2, meter_y + meter_h + 4, 32, LABEL_HEIGHT, "GR")

    # Row B: the transfer curve's points and the core's envelope follower.
    x = MARGIN
    cell = 60
    w = 2 * PADDING + 10 * cell
    cx, cy = skin.panel(x, row_b, w, row_b_height, "TRANSFER CURVE")
    for i, name in enumerate(["X+ Down", "Y+ Down", "X+ Up", "Y+ Up", "Y+ Max",
                              "X- Down", "Y- Down", "X- Up", "Y- Up", "Y- Max"]):
        skin.knob(cx + i * cell - 2, cy, P(name), name.upper(), cell=cell)
    x += w + GAP
    w = width - MARGIN - x
    cx, cy = skin.panel(x, row_b, w, row_b_height, "DYNAMIC SHAPING")
    for i, (name, label, bipolar) in enumerate([("Dyn Range", "RANGE", False), ("Dyn Threshold", "THRESH", False),
                                                ("Dyn Ceiling", "CEILING", False), ("Dyn Attack", "ATTACK", False),
                                                ("Dyn Release", "RELEASE", False),
                                                ("Dyn Attack Shape", "ATK SHAPE", True),
                                                ("Dyn Release Shape", "REL SHAPE", True)]):
        skin.knob(cx + i * cell - 2, cy, P(name), label, bipolar=bipolar, cell=cell)
    mx = cx + 7 * cell + 4
    for i, (label, output) in enumerate((("DYN", "dsp.output0"), ("DIST", "dsp.output1"))):
        skin.text(mx + i * 32, cy, 32, LABEL_HEIGHT, label)
        skin.meter(mx + i * 32 + 13, cy + 18, 48, [output])

    # Row C: the two equalisers.
    x = MARGIN
    w = (width - 2 * MARGIN - GAP) // 2
    for prefix, response in (("Pre", PRE_EQ_RESPONSE), ("Post", POST_EQ_RESPONSE)):
        cx, cy = skin.panel(x, row_c, w, row_c_height, prefix.upper() + " EQ", power=(P(prefix + " Enable"), "on"))
        gw, gh = w - 2 * PADDING, 88
        skin.well(cx, cy, gw, gh)
        skin.graph_grids.append((cx, cy, gw, gh, "eq"))
        for frequency, text in ((100, "100"), (1000, "1k"), (10000, "10k")):
            px = cx + (math.log10(frequency) - math.log10(20)) / (math.log10(22000) - math.log10(20)) * gw
            skin.axis_label(int(px) + 3, cy + gh - 15, text, "left")
        for k, text in ((1, "+20"), (2, "0"), (3, "-20")):
            skin.axis_label(cx + gw - 36, cy + k * gh // 4 - 13, text + " dB" if k != 2 else "0 dB", "right")
        skin.widgets.append(
            "<CURVE_GRAPH %s curve_id='%s' width='%d' height='%d' color='%s' line_width='2' x_scale='log'/>"
            % (skin.place(cx, cy), response, gw, gh, EQ_CURVE))
        bands = [("LC Frequency", "LOW CUT", False), ("LC Slope", "SLOPE", False),
                 ("LS Frequency", "LO SHELF", False), ("LS Gain", "GAIN", True),
                 ("P1 Frequency", "PEAK 1", False), ("P1 Gain", "GAIN", True), ("P1 Bandwidth", "WIDTH", False),
                 ("P2 Frequency", "PEAK 2", False), ("P2 Gain", "GAIN", True), ("P2 Bandwidth", "WIDTH", False),
                 ("P3 Frequency", "PEAK 3", False), ("P3 Gain", "GAIN", True), ("P3 Bandwidth", "WIDTH", False),
                 ("HS Frequency", "HI SHELF", False), ("HS Gain", "GAIN", True),
                 ("HC Frequency", "HIGH CUT", False), ("HC Slope", "SLOPE", False),
                 ("Comb Frequency", "COMB", False), ("Comb Mix", "MIX", True), ("Gain", "OUTPUT", True)]
        cell = (gw + 6) // 10
        band = ""
        for i, (name, label, bipolar) in enumerate(bands):
            row, column = divmod(i, 10)
            # A band's other knobs follow its frequency's, which names the band.
            shared = label in ("GAIN", "SLOPE", "WIDTH", "MIX") and name != "Gain"
            band = band if shared else label
            skin.knob(cx + column * cell - 3, cy + gh + 8 + row * 76, P(prefix + " " + name), label,
                      bipolar=bipolar, cell=cell, named=band + " " + label if shared else None)
        skin.switch(x + w - 150, row_c + 5, P(prefix + " Analysis"), "ANALYSIS")
        x += w + GAP
    return skin


# --- Background -------------------------------------------------------------------------------

def draw_background(skin):
    image = surface(skin.width, skin.height)
    cr = cairo.Context(image)
    cr.set_source(vertical_gradient(0, skin.height, BACKDROP_TOP, BACKDROP_BOTTOM))
    cr.paint()
    # The bar.
    cr.set_source(vertical_gradient(0, TOP_BAR, BAR_TOP, BAR_BOTTOM))
    cr.rectangle(0, 0, skin.width, TOP_BAR)
    cr.fill()
    cr.set_source_rgba(0, 0, 0, 0.5)
    cr.rectangle(0, TOP_BAR, skin.width, 1)
    cr.fill()
    cr.set_source_rgba(*rgb(ACCENT))
    cr.rectangle(MARGIN, TOP_BAR - 3, 56, 2)
    cr.fill()
    for (x, y, w, h) in skin.panels:
        cr.set_source_rgba(0, 0, 0, 0.35)
        rounded(cr, x + 0.5, y + 2.5, w, h, 7)
        cr.fill()
        rounded(cr, x + 0.5, y + 0.5, w - 1, h - 1, 6)
        cr.set_source(vertical_gradient(y, y + h, PANEL_TOP, PANEL_BOTTOM))
        cr.fill_preserve()
        cr.set_line_width(1.0)
        cr.set_source_rgba(*rgb(PANEL_EDGE))
        cr.stroke()
        cr.set_source_rgba(1, 1, 1, 0.035)
        cr.rectangle(x + 6, y + 1, w - 12, 1)
        cr.fill()
        cr.set_source_rgba(0, 0, 0, 0.25)
        cr.rectangle(x + 1, y + HEADER, w - 2, 1)
        cr.fill()
        cr.set_source_rgba(*rgb(ACCENT))
        cr.rectangle(x + 6, y + 9, 2, 12)
        cr.fill()
    for (x, y, w, h) in skin.wells:
        rounded(cr, x - 0.5, y - 0.5, w + 1, h + 1, 4)
        cr.set_source_rgba(*rgb(WELL))
        cr.fill_preserve()
        cr.set_line_width(1.0)
        cr.set_source_rgba(*rgb(WELL_EDGE))
        cr.stroke()
    for (x, y, w, h) in skin.boxes:
        cr.save()
        cr.translate(x, y)
        draw_face(cr, w, h, 3, BOX_FACES["normal"])
        cr.restore()
    for (x, y, w, h, kind) in skin.graph_grids:
        cr.set_line_width(1.0)
        if kind == "transfer":
            for k in range(1, 8):
                colour = GRID_AXIS if k == 4 else GRID_LINE
                cr.set_source_rgba(*rgb(colour))
                cr.move_to(x + round(k * w / 8) + 0.5, y + 1)
                cr.line_to(x + round(k * w / 8) + 0.5, y + h - 1)
                cr.move_to(x + 1, y + round(k * h / 8) + 0.5)
                cr.line_to(x + w - 1, y + round(k * h / 8) + 0.5)
                cr.stroke()
            cr.set_source_rgba(*rgb(GRID_AXIS))
            cr.set_dash([2, 3])
            cr.move_to(x + 1, y + h - 1)
            cr.line_to(x + w - 1, y + 1)
            cr.stroke()
            cr.set_dash([])
        else:
            low, high = math.log10(20), math.log10(22000)
            for decade in (100, 1000, 10000):
                for step in range(1, 10):
                    f = decade / 10 * step if step > 1 else decade
                    if f < 20 or f > 22000:
                        continue
                    px = x + (math.log10(f) - low) / (high - low) * w
                    cr.set_source_rgba(*rgb(GRID_AXIS if step == 1 else GRID_LINE))
                    cr.move_to(round(px) + 0.5, y + 1)
                    cr.line_to(round(px) + 0.5, y + h - 1)
                    cr.stroke()
            for k in range(1, 4):
                cr.set_source_rgba(*rgb(GRID_AXIS if k == 2 else GRID_LINE))
                cr.move_to(x + 1, y + round(k * h / 4) + 0.5)
                cr.line_to(x + w - 1, y + round(k * h / 4) + 0.5)
                cr.stroke()
    return image


# --- Documents ---------------------------------------------------------------------------------

def write_skin(skin, folder, stereo):
    lines = [
        "<?xml version='1.0' encoding='UTF-8'?>",
        "<!-- Quarvex factory skin (%s). Written by QuarvexSkin.py: edit the generator, not this file. -->"
        % ("stereo" if stereo else "mono"),
        "<SKIN author='Vorlin Audio' name='Quarvex' comment='The factory skin' font_face='%s' font_size='%d'"
        " font_quality='anti_alias' text_color='%s'>" % (FONT, LABEL_SIZE, LABEL),
    ]
    lines += ["  <LOAD_FONT file='default/%s'/>" % name for name in FONT_FILES]
    lines.append("  <LAYER_STACK width='%d' height='%d'>" % (skin.width, skin.height))
    lines.append("    <IMAGE image='default/background.png' h_position='0' v_position='0'/>")
    lines += ["    " + widget for widget in skin.widgets]
    lines.append("  </LAYER_STACK>")
    lines.append("</SKIN>")
    with open(os.path.join(folder, "default.xml"), "w") as out:
        out.write("\n".join(lines) + "\n")


def write_labels(skin, folder):
    """The label of each parameter the skin shows, by the parameter's index in the plug-in's list."""
    lines = ["# The factory skin's label of each parameter: index, tab, label. Written by QuarvexSkin.py."]
    for param_id in sorted(skin.labels, key=lambda p: int(p[len("dsp.input"):])):
        lines.append("%s\t%s" % (param_id[len("dsp.input"):], skin.labels[param_id]))
    with open(os.path.join(folder, "parameter-labels.txt"), "w") as out:
        out.write("\n".join(lines) + "\n")


def write_pictures(skin, folder):
    save(draw_background(skin), folder, "background.png")
    for size, side in KNOB_SIZES.items():
        save(knob_strip(side, False), folder, "knob-%s.png" % size)
        save(knob_strip(side, True), folder, "knob-%s-bipolar.png" % size)
    save(led_button_strip(28, 18, {1}), folder, "switch-lit-on.png")
    save(power_strip(20, {1}), folder, "power-lit-on.png")
    save(power_strip(20, {0}), folder, "power-lit-off.png")
    for icon in ("previous", "next", "menu", "undo", "redo", "presets", "save", "info"):
        for state in ("normal", "hover", "pushed"):
            suffix = "" if state == "normal" else "-" + state
            save(icon_button(icon, 28, 24, state), folder, "button-%s%s.png" % (icon, suffix))
    for w in (88, 96):
        for state in ("normal", "hover", "pushed"):
            suffix = "" if state == "normal" else "-" + state
            save(dropdown(w, 20, state), folder, "dropdown-%d%s.png" % (w, suffix))
    for h in (48, 96):
        save(meter_bar(6, h, False), folder, "meter-%d.png" % h)
        save(meter_bar(6, h, True), folder, "meter-%d-lit.png" % h)
        save(meter_bar(6, h, True, reduction=True), folder, "meter-%d-reduction.png" % h)


def write_about(folder):
    width, height = 420, 240
    image = surface(width, height)
    cr = cairo.Context(image)
    cr.set_source(vertical_gradient(0, height, BACKDROP_TOP, BACKDROP_BOTTOM))
    cr.paint()
    cr.set_source_rgba(*rgb(ACCENT))
    cr.rectangle(24, 64, 56, 2)
    cr.fill()
    # A transfer curve as the box's emblem.
    cr.set_line_width(2.0)
    cr.set_source_rgba(*rgb(ACCENT, 0.85))
    for i in range(101):
        t = -1 + 2 * i / 100.0
        px = width - 120 + (t + 1) * 44
        py = 80 - math.tanh(3 * t) * 40
        (cr.move_to if i == 0 else cr.line_to)(px, py)
    cr.stroke()
    close_x, close_y = width - 112, height - 46
    cr.translate(close_x, close_y)
    draw_face(cr, 88, 26, 4, BUTTON_FACES["normal"])
    save(image, folder, "about-background.png")
    for state in ("normal", "hover", "pushed"):
        suffix = "" if state == "normal" else "-" + state
        save(glass(88, 26, 4, state)[0], folder, "about-close%s.png" % suffix)
    text = lambda x, y, w, h, value, colour, size, bold=False: (
        "  <TEXT h_position='%d' v_position='%d' width='%d' height='%d' value=%s text_color='%s' font_size='%d'%s"
        " text_h_align='left'/>" % (x, y, w, h, quoteattr(value), colour, size, " font_weight='bold'" if bold else ""))
    lines = [
        "<?xml version='1.0' encoding='UTF-8'?>",
        "<!-- Quarvex about box. Written by QuarvexSkin.py: edit the generator, not this file. -->",
        "<SKIN author='Vorlin Audio' name='Quarvex About' font_face='%s' font_size='10' font_quality='anti_alias'"
        " text_color='%s'>" % (FONT, LABEL),
    ]
    lines += ["<LOAD_FONT file='../Skins/default/%s'/>" % name for name in FONT_FILES]
    lines += [
        "<LAYER_STACK width='%d' height='%d'>" % (width, height),
        "  <IMAGE image='about-background.png' h_position='0' v_position='0'/>",
        text(24, 24, 240, 32, "QUARVEX", TITLE, 24, True),
        text(24, 74, 260, 18, "$SOFTWARE_NAME$", VALUE, 11, True),
        text(24, 94, 260, 16, "Version $SOFTWARE_VERSION$", LABEL, 10),
        text(24, 122, 372, 16, "$SOFTWARE_COPYRIGHT$", LABEL, 10),
        text(24, 142, 372, 16, "Skin: $SKIN_NAME$ by $SKIN_AUTHOR$", LABEL, 10),
        text(24, 162, 372, 16, "WEXML engine $SKIN_ENGINE_VERSION$", LABEL, 10),
        text(close_x, close_y, 88, 26, "Close", VALUE, 10).replace("text_h_align='left'", "text_h_align='center'"),
        "  <IMAGE_ACTION_BUTTON h_position='%d' v_position='%d' action='CloseWindow' image='about-close.png'"
        " image_hover='about-close-hover.png' image_pushed='about-close-pushed.png' ignore_mouse_mask_file='true'/>"
        % (close_x, close_y),
        "</LAYER_STACK>",
        "</SKIN>",
    ]
    with open(os.path.join(folder, "about.xml"), "w") as out:
        out.write("\n".join(lines) + "\n")


def main():
    if len(sys.argv) != 5 or sys.argv[2] not in ("stereo", "mono"):
        sys.exit(__doc__)
    data, stereo, fonts, licence = sys.argv[1], sys.argv[2] == "stereo", sys.argv[3], sys.argv[4]
    skins = os.path.join(data, "Skins")
    pictures = os.path.join(skins, "default")
    os.makedirs(pictures, exist_ok=True)
    skin = layout(stereo)
    write_pictures(skin, pictures)
    for name in FONT_FILES:
        shutil.copyfile(os.path.join(fonts, name), os.path.join(pictures, name))
    shutil.copyfile(licence, os.path.join(pictures, "DejaVu-LICENSE.txt"))
    write_skin(skin, skins, stereo)
    write_labels(skin, pictures)
    about = os.path.join(data, "About")
    os.makedirs(about, exist_ok=True)
    write_about(about)


if __name__ == "__main__":
    main()
