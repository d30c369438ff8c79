#pragma once
// A bottom file that reaches up a layer: the check must refuse it.
#include "core/xml/High.hpp"
