/*
 * Builds the drop-downs that pick a fill or draw style, and converts between a selected position
 * and its style code. Both choosers come from style_chooser, which joins a name list to a list
 * item factory: setup_item builds an empty row, then bind_item gives it a name and a preview
 * function that receives the position. The order of the name arrays therefore decides which code
 * each row stands for.
 */
#include "vellum/gtk_shell/style_choices.h"

#include <array>

#include "vellum/canvas/cairo_canvas.h"
#include "vellum/tokens/error.h"

namespace vellum::gtk_shell {

namespace {

// The nullptr ends the list for gtk_string_list_new, which is given no length, so 9 slots hold 8
// names.
constexpr std::array<const char*, 9> fill_style_names{"Solid", "Transparent", "Horizontal Lines", "Vertical Lines",
    "Upward Diagonals", "Downward Diagonals", "Cross", "Diagonal Cross", nullptr};
constexpr std::array<const char*, 8> draw_style_names{"Solid", "Dash", "Dot", "Dash-Dot", "Dash-Dot-Dot", "Transparent",
    "Inside Solid", nullptr};

constexpr int preview_width = 36;
constexpr int preview_height = 18;
constexpr int32_t preview_ink = 0x333333;

enum class PreviewKind { fill, pen };

// A box filled with the style at the given position, outlined in the ink.
void draw_fill_preview(GtkDrawingArea*, cairo_t* context, int width, int height, gpointer code)
try {
    CairoCanvas canvas(context, CanvasView{});
    canvas.set_background(0xFFFFFF);
    canvas.Cls();
    canvas.FillStyle(GPOINTER_TO_INT(code));
    // Line is given only the outline's colour, so the fill has to be set on the canvas first.
    canvas.FillColor(preview_ink);
    const float unit = CairoCanvas::default_units_per_pixel;
    // Pixels become canvas units, with a margin left around the box: at 36 by 18 pixels it runs
    // from (1, 1) to (34, 16).
    canvas.Line(canvas_flags::box_line, unit, unit, (width - 2) * unit, (height - 2) * unit, CanvasValue(preview_ink));
} catch (const Error&) {
    // A preview that cannot draw stays blank; nothing may unwind into GTK.
}

// A 1-pixel segment across in the pen style.
void draw_pen_preview(GtkDrawingArea*, cairo_t* context, int width, int height, gpointer code)
try {
    CairoCanvas canvas(context, CanvasView{});
    canvas.Cls();
    canvas.DrawStyle(GPOINTER_TO_INT(code));
    const float unit = CairoCanvas::default_units_per_pixel;
    // Integer division keeps the line on a whole pixel: a height of 18 gives 9.
    const float middle = static_cast<float>(height / 2) * unit;
    canvas.Line(canvas_flags::segment_line, 2 * unit, middle, (width - 3) * unit, middle, CanvasValue(preview_ink));
} catch (const Error&) {
}

void setup_item(GtkSignalListItemFactory*, GtkListItem* item, gpointer)
{
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    GtkWidget* preview = gtk_drawing_area_new();
    gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(preview), preview_width);
    gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(preview), preview_height);
    gtk_box_append(GTK_BOX(row), preview);
    gtk_box_append(GTK_BOX(row), gtk_label_new(nullptr));
    gtk_list_item_set_child(item, row);
}

// GTK reuses rows for other items, so whatever depends on the item is set here and not in
// setup_item. The children are found by order: preview first, label second.
void bind_item(GtkSignalListItemFactory*, GtkListItem* item, gpointer kind)
{
    GtkWidget* row = gtk_list_item_get_child(item);
    GtkWidget* preview = gtk_widget_get_first_child(row);
    GtkWidget* label = gtk_widget_get_next_sibling(preview);
    const auto position = static_cast<int>(gtk_list_item_get_position(item));
    const auto draw =
        static_cast<PreviewKind>(GPOINTER_TO_INT(kind)) == PreviewKind::fill ? draw_fill_preview : draw_pen_preview;
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(preview), draw, GINT_TO_POINTER(position), nullptr);
    gtk_label_set_text(GTK_LABEL(label), gtk_string_object_get_string(GTK_STRING_OBJECT(gtk_list_item_get_item(item))));
}

GtkWidget* style_chooser(const char* const* names, PreviewKind kind)
{
    GtkListItemFactory* factory = gtk_signal_list_item_factory_new();
    g_signal_connect(factory, "setup", G_CALLBACK(setup_item), nullptr);
    g_signal_connect(factory, "bind", G_CALLBACK(bind_item), GINT_TO_POINTER(static_cast<int>(kind)));
    GtkWidget* chooser = gtk_drop_down_new(G_LIST_MODEL(gtk_string_list_new(names)), nullptr);
    gtk_drop_down_set_factory(GTK_DROP_DOWN(chooser), factory);
    // The drop-down holds its own reference to the factory, so the one from creation is given up.
    // The string list needs no unref, as gtk_drop_down_new takes it over.
    g_object_unref(factory);
    return chooser;
}

} // namespace

GtkWidget* fill_style_chooser() { return style_chooser(fill_style_names.data(), PreviewKind::fill); }

GtkWidget* draw_style_chooser() { return style_chooser(draw_style_names.data(), PreviewKind::pen); }

// With nothing selected GTK reports GTK_INVALID_LIST_POSITION, the largest guint, which becomes -1
// here.
int32_t chosen_code(GtkWidget* chooser)
{
    return static_cast<int32_t>(gtk_drop_down_get_selected(GTK_DROP_DOWN(chooser)));
}

// The limit comes from the chooser's own model: among the fill styles 7 selects Diagonal Cross,
// while 8 selects nothing.
void choose_code(GtkWidget* chooser, int32_t code)
{
    const guint count = g_list_model_get_n_items(gtk_drop_down_get_model(GTK_DROP_DOWN(chooser)));
    // A code that no item shows (a file may hold any) selects nothing.
    gtk_drop_down_set_selected(GTK_DROP_DOWN(chooser),
        code >= 0 && static_cast<guint>(code) < count ? static_cast<guint>(code) : GTK_INVALID_LIST_POSITION);
}

} // namespace vellum::gtk_shell
