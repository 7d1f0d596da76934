#pragma once

// What a reflected class names in its own header: its descriptor getter, and the two generated
// classes as aliases (`using GenericIf_ = Mox::GenericIfOf<X>; using _Type = Mox::TypeOf<X>;`).
// The declaration of its attributes lives in the reflection file of its unit (Describe.h).

namespace Mox {

class MoxType;

template <class T>
class TypeOf;

template <class T>
class GenericIfOf;

}  // namespace Mox
