/*
 * Shows a finished picture, then tells the optional watcher.
 */
#include "shell/present.h"

void (*present_watch)(BITMAP *shown) = nullptr;

void present(BITMAP *src, int w, int h)
{
    blit(src, screen, 0, 0, 0, 0, w, h);
    if (present_watch) present_watch(src);
}
