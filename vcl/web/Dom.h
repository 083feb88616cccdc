#pragma once

// The page's side of the web backend (dom.js): DOM elements by number, 0 for
// none. Texts are UTF-8. The page reports its events to vcl_web_event, by
// the element's number; the error box's, which is no peer's, come as 0's.

extern "C" {

enum VclDomKind { vclLabel = 0, vclEdit = 1, vclButton = 2, vclImage = 3, vclForm = 4 };
enum VclDomEvent { vclClicked = 1, vclClosed = 2, vclPaint = 3, vclErrorClosed = 4 };

int vcl_dom_create(int kind);
void vcl_dom_destroy(int id);
void vcl_dom_set_parent(int id, int parent);
void vcl_dom_set_bounds(int id, int left, int top, int width, int height);
void vcl_dom_set_font(int id, const char* font);
void vcl_dom_show(int id);
void vcl_dom_set_text(int id, const char* text);
// The text's length in bytes; written with its NUL only where it fits in size.
int vcl_dom_get_text(int id, char* buffer, int size);
void vcl_dom_set_attribute(int id, const char* name, const char* value);
void vcl_dom_set_close_label(int form, const char* label); // what a screen reader calls the close box
void vcl_dom_focus(int id);
void vcl_dom_set_selectable(int id, int selectable);
void vcl_dom_measure(const char* font, const char* text, int* width, int* height);
void vcl_dom_set_tab_order(int form, const int* ids, int count);
void vcl_dom_set_extent(int form, int width, int height);
void vcl_dom_set_icon(const unsigned char* rgba, int width, int height);
int vcl_dom_client_width(int form);
int vcl_dom_client_height(int form);
void vcl_dom_hide(int id);
void vcl_dom_invalidate(int id);
void vcl_dom_draw(int id, const unsigned char* rgba, int width, int height, int left, int top, int boxWidth,
                  int boxHeight);
void vcl_dom_set_preview(int id, const char* mediaType, const unsigned char* bytes, int size, int stretched);
void vcl_dom_announce(int id);
void vcl_dom_show_error(const char* title, const char* message);
void vcl_dom_ended();
int vcl_dom_viewport_width();
int vcl_dom_viewport_height();
int vcl_dom_color_depth();
int vcl_dom_decimal_separator(char* buffer, int size);
int vcl_dom_program_name(char* buffer, int size);
void vcl_dom_log(const char* line);

} // extern "C"
