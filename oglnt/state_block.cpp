/*
 * Gives the single live state block its static storage, zeroed at program start.
 */
#include "state_block.h"

VO_StateBlock vo_liveState;
