#pragma once

void wongame();
