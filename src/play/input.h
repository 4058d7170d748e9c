// Steering, speed and the lighting switch from the held keys.
#pragma once

void process_input();
