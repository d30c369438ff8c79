#pragma once
// The print layer must not reach for the window toolkit.
#include <QWidget>
