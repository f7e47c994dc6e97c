// web_keys.cpp -- a browser's key codes as SDL 1.2's key symbols, for the page's keyboard
#include "platform/web.h"

// Browsers name a key by KeyboardEvent.keyCode: capital letters and digits as their ASCII codes,
// the rest by codes of their own, which differ between browsers for a few punctuation keys.
struct KeyName {
    int code;
    SDLKey key;
};

static const KeyName named_keys[] = {
    {8, SDLK_BACKSPACE},  {9, SDLK_TAB},         {12, SDLK_CLEAR},     {13, SDLK_RETURN},
    {16, SDLK_LSHIFT},    {17, SDLK_LCTRL},      {18, SDLK_LALT},      {19, SDLK_PAUSE},
    {20, SDLK_CAPSLOCK},  {27, SDLK_ESCAPE},     {32, SDLK_SPACE},     {33, SDLK_PAGEUP},
    {34, SDLK_PAGEDOWN},  {35, SDLK_END},        {36, SDLK_HOME},      {37, SDLK_LEFT},
    {38, SDLK_UP},        {39, SDLK_RIGHT},      {40, SDLK_DOWN},      {45, SDLK_INSERT},
    {46, SDLK_DELETE},    {59, SDLK_SEMICOLON},  {61, SDLK_EQUALS},    {91, SDLK_LSUPER},
    {92, SDLK_RSUPER},    {93, SDLK_MENU},       {106, SDLK_KP_MULTIPLY}, {107, SDLK_KP_PLUS},
    {109, SDLK_KP_MINUS}, {110, SDLK_KP_PERIOD}, {111, SDLK_KP_DIVIDE}, {144, SDLK_NUMLOCK},
    {145, SDLK_SCROLLOCK}, {173, SDLK_MINUS},    {186, SDLK_SEMICOLON}, {187, SDLK_EQUALS},
    {188, SDLK_COMMA},    {189, SDLK_MINUS},     {190, SDLK_PERIOD},   {191, SDLK_SLASH},
    {192, SDLK_BACKQUOTE}, {219, SDLK_LEFTBRACKET}, {220, SDLK_BACKSLASH}, {221, SDLK_RIGHTBRACKET},
    {222, SDLK_QUOTE},
};

SDLKey key_from_dom(int key_code)
{
    if (key_code >= 'A' && key_code <= 'Z')
        return (SDLKey)(key_code - 'A' + SDLK_a);
    if (key_code >= '0' && key_code <= '9')
        return (SDLKey)key_code;
    if (key_code >= 96 && key_code <= 105)
        return (SDLKey)(SDLK_KP0 + key_code - 96);
    if (key_code >= 112 && key_code <= 126)
        return (SDLKey)(SDLK_F1 + key_code - 112);
    for (const KeyName &name : named_keys)
        if (name.code == key_code)
            return name.key;
    return SDLK_UNKNOWN;
}
