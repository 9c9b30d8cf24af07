#pragma once
// Tells the person that a dialog is not part of this build yet, instead of doing nothing.
#include <string>

class IViewHost;
class QWidget;

void ShowNotAvailable(IViewHost& host, QWidget* owner, const std::string& dialogTitle);
