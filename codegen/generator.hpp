// Walks the reverse Polish items of one expression with an operand stack and a model
// of the accumulator, and writes the assembly text through EmitLine.
#pragma once

#include <span>
#include <string_view>

#include "codegen/generator_context.hpp"
#include "frontend/text_piece.hpp"

namespace exprasm {

// Generates the code of `RpnItems`, whose operands are pieces of `ExprText`, into
// ctx.OutputText (appending; every line is CR LF followed by the line). A message that
// belongs on the screen (the type mismatch of the arithmetic template) goes to
// ctx.ScreenMessages; every message also goes to ctx.Messages. With ctx.Drain, OutputText
// is handed to it whenever kDrainBytes have gathered, and the rest stays there.
void GenerateCode(GeneratorContext& ctx, PaddedView ExprText, std::span<const TextPiece> RpnItems);

}  // namespace exprasm
