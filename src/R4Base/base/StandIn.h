#pragma once
// Marks a body that only stands in for a class or operation still to be built: it keeps what callers
// store and read, and does nothing else. The marker compiles to nothing; searching the sources for it
// lists what is left to build. Put it as the first statement of the body, naming the class or the
// operation it stands for (Class or Class::Operation). The body that builds the real thing drops it.
#define WF_STANDIN(Name) static_cast<void>(0)
