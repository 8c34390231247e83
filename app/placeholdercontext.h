// The first screen until the menus exist: a plain page with the window title.
#pragma once
#include "app/core/context.h"

class TPlaceholderContext : public TContext {
public:
    void Start() override;
};
