// web_driver.cpp -- what the page's video and sound drivers for SDL share: their device and its private data, made and freed together
#include "platform/web.h"

int web_device_alloc(void **device, size_t device_size, void **hidden, size_t hidden_size)
{
    *device = SDL_calloc(1, device_size);
    *hidden = SDL_calloc(1, hidden_size);
    if (*device && *hidden)
        return 1;
    web_device_free(*device, *hidden);
    *device = *hidden = NULL;
    SDL_OutOfMemory();
    return 0;
}

void web_device_free(void *device, void *hidden)
{
    SDL_free(hidden);
    SDL_free(device);
}
