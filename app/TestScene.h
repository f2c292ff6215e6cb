#pragma once
// The development scene "test": one screen with every kind of widget of the engine, for
// looking at text, layout and input by hand and in screenshots.
namespace velkor {
void BuildTestScene();
}
