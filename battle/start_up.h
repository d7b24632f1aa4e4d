// What the program loads and fills once at start-up, after the kit has started.
#pragma once

#include "battle_types.h"

// The pictures, the enemy table and the text colour, in the program's start-up order: the first
// thirteen pictures, the enemy table and its pictures, the text colour, the two arrows.
void load_pictures_and_tables(GameImages* images, EnemySpec enemy_table[EnemyCount], int* text_colour);
