// Work that goes on while the program waits for a key, such as feeding a clipboard tool its
// text and ending it at its deadline: the wait for keys also wakes for it, so that the work
// never holds up the program and the program never holds up the work.
#pragma once

namespace exprasm {

class BackgroundWork {
 public:
  virtual ~BackgroundWork() = default;
  // Milliseconds until Tend is due; -1 when nothing is due by time.
  virtual int MillisecondsToNext() const = 0;
  // A descriptor that Tend writes to as soon as it takes bytes; -1 for none.
  virtual int DescriptorToWrite() const = 0;
  // Does what is due; never blocks.
  virtual void Tend() = 0;
};

}  // namespace exprasm
