// name_entry.cpp -- placeholder until this part lands
#include "scores/scores.h"
char entry_name[NAME_LENGTH + 1];
int entry_length, entry_active, entry_row;
void record_high_score(void) {}
void enter_name(void) {}
void read_name_keys(void) {}
