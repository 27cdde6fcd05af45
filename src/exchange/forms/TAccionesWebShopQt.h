#pragma once
// Installs the web-shop screens: the action "zorvwebshop" (stored login, then
// the login dialog, then the page of web orders), the login dialog and the
// shop's synchronisation and settings windows opened from that page.
void INSTALARWEBSHOPQT();
