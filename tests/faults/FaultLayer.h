// The one layer that records and fails calls of the seam, around any implementation of it: the fake's
// models or the Win32 adapter. Each call is logged in a SeamRecorder; a faultable one that the
// recorder's plan fails answers the failure the seam's list gives it (and, unless the list says the
// call is made all the same, never reaches the implementation); every other call goes through.
//
// The layer of a service overrides that service's methods over a base that implements them, so that
// the layers stack over one model (Faulted<FakeFileSystem>: the file system alone) or over a whole
// platform (Faulted<FakeSystem>). FaultLayer puts them over any Platform, by reference.
#pragma once

#include <type_traits>
#include <utility>

#include "faults/SeamCall.h"
#include "faults/SeamRecorder.h"
#include "platform/Platform.h"
#include "platform/SeamCalls.h"

namespace wordpluck::testing {
inline namespace faults {

// The recorder that the layers above Model log into.
template <typename Model>
class Recorded : public Model {
 public:
  template <typename... Args>
  explicit Recorded(SeamRecorder& seam, Args&&... args) : Model(std::forward<Args>(args)...), seam_(seam) {}

 protected:
  SeamRecorder& seam_;
};

#define WORDPLUCK_FAULT_SKIPPED(Name, Arguments, Failure) \
  if (this->seam_.Fails(SeamCall::Name)) return Failure;  \
  return Base::Name Arguments;
#define WORDPLUCK_FAULT_MADE(Name, Arguments, Failure)  \
  const bool fails = this->seam_.Fails(SeamCall::Name); \
  const auto made = Base::Name Arguments;               \
  if (fails) return Failure;                            \
  return made;
#define WORDPLUCK_FAULT_OVERRIDE(Result, Name, Parameters, Arguments, Failure, When) \
  Result Name Parameters override { WORDPLUCK_FAULT_##When(Name, Arguments, Failure) }
#define WORDPLUCK_CALL_OVERRIDE(Result, Name, Parameters, Arguments) \
  Result Name Parameters override {                                  \
    this->seam_.Record(SeamCall::Name);                              \
    return Base::Name Arguments;                                     \
  }
#define WORDPLUCK_SERVICE_LAYER(Service, CALLS)              \
  template <typename Base>                                   \
  class Service##Faults : public Base {                      \
   public:                                                   \
    using Base::Base;                                        \
    CALLS(WORDPLUCK_FAULT_OVERRIDE, WORDPLUCK_CALL_OVERRIDE) \
  };
WORDPLUCK_SEAM_SERVICES(WORDPLUCK_SERVICE_LAYER)
#undef WORDPLUCK_SERVICE_LAYER
#undef WORDPLUCK_CALL_OVERRIDE
#undef WORDPLUCK_FAULT_OVERRIDE
#undef WORDPLUCK_FAULT_MADE
#undef WORDPLUCK_FAULT_SKIPPED

// Layer over Base when Base implements Service, Base as it is otherwise.
template <typename Service, template <typename> class Layer, typename Base>
using LayerIf = std::conditional_t<std::is_base_of_v<Service, Base>, Layer<Base>, Base>;

// Model with the layer of every service it implements. Made with the recorder it logs into, then
// Model's own arguments.
template <typename Model>
using Faulted = LayerIf<
    MessageService, MessageServiceFaults,
    LayerIf<
        KeyboardService, KeyboardServiceFaults,
        LayerIf<
            ClipboardService, ClipboardServiceFaults,
            LayerIf<
                DebugOutputService, DebugOutputServiceFaults,
                LayerIf<ModuleService, ModuleServiceFaults,
                        LayerIf<CodePageService, CodePageServiceFaults,
                                LayerIf<FileService, FileServiceFaults,
                                        LayerIf<WindowService, WindowServiceFaults,
                                                LayerIf<MenuService, MenuServiceFaults,
                                                        LayerIf<DebugWindowService, DebugWindowServiceFaults,
                                                                LayerIf<LockService, LockServiceFaults,
                                                                        LayerIf<ThreadService,
                                                                                ThreadServiceFaults,
                                                                                Recorded<Model>>>>>>>>>>>>>;

// A Platform that hands every call to another one.
class ForwardingPlatform : public Platform {
 public:
  explicit ForwardingPlatform(Platform& inner) : inner_(inner) {}

#define WORDPLUCK_FORWARD_CALL(Result, Name, Parameters, Arguments) \
  Result Name Parameters override { return inner_.Name Arguments; }
#define WORDPLUCK_FORWARD_FAULT(Result, Name, Parameters, Arguments, Failure, When) \
  WORDPLUCK_FORWARD_CALL(Result, Name, Parameters, Arguments)
  WORDPLUCK_SEAM_CALLS(WORDPLUCK_FORWARD_FAULT, WORDPLUCK_FORWARD_CALL)
#undef WORDPLUCK_FORWARD_FAULT
#undef WORDPLUCK_FORWARD_CALL

 private:
  Platform& inner_;
};

static_assert(
    !std::is_abstract_v<ForwardingPlatform>,
    "a method of the seam is missing from platform/SeamCalls.h: the layer would pass it unrecorded");

// Any platform, the Win32 adapter say, with every call recorded and the planned ones failing: the
// recorder's plans and log are this object's.
class FaultLayer : public SeamRecorder, public Faulted<ForwardingPlatform> {
 public:
  explicit FaultLayer(Platform& inner)
      : Faulted<ForwardingPlatform>(static_cast<SeamRecorder&>(*this), inner) {}
};

}  // namespace faults
}  // namespace wordpluck::testing
