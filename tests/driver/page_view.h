// page_view.h -- the view's routines as page_view.cpp plays them on a page, for picture.cpp and
// input.cpp, which hand over to them while view_in_page()
#pragma once

#include "driver.h"

int page_grab(Frame *f);
int page_shown(void);
int page_full_screen(void);
void page_point(int x, int y);
void page_park(void);
void page_press(int button);
void page_release(int button);
void page_button(int button);
int page_key(const char *keysym_name);
