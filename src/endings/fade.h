#pragma once

void general_fade_out(int fade_music);
