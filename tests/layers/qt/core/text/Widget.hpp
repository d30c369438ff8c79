#pragma once
// Qt has no place in the core: the check must refuse it.
#include <QString>
