// The tracker's class strings and small shared pieces of markup.
import { createElement as h } from "react";

// Literal class strings: the stylesheet build only sees whole names.
export const CATEGORY_CHIP = {
  Harmful: "rounded-full border border-red-800 bg-red-950/60 px-2 py-0.5 text-[11px] font-semibold uppercase tracking-wide text-red-200",
  Beneficial: "rounded-full border border-emerald-800 bg-emerald-950/60 px-2 py-0.5 text-[11px] font-semibold uppercase tracking-wide text-emerald-200",
  Sense: "rounded-full border border-sky-800 bg-sky-950/60 px-2 py-0.5 text-[11px] font-semibold uppercase tracking-wide text-sky-200",
  State: "rounded-full border border-violet-800 bg-violet-950/60 px-2 py-0.5 text-[11px] font-semibold uppercase tracking-wide text-violet-200",
  Other: "rounded-full border border-stone-700 bg-stone-800 px-2 py-0.5 text-[11px] font-semibold uppercase tracking-wide text-stone-300",
};

export const FILTER_BUTTON = {
  on: "rounded-lg bg-amber-600 px-3 py-1.5 text-xs font-bold text-stone-950",
  off: "rounded-lg border border-stone-700 bg-stone-800 px-3 py-1.5 text-xs font-semibold text-stone-300 hover:border-amber-600 hover:text-amber-200",
};

// Rows out of sight are neither laid out nor painted until they scroll near, so the long list
// costs little when the dialog opens.
export const ROW_CLASSES = {
  on: "group flex w-full shrink-0 flex-col gap-1 rounded-xl border-2 border-amber-500 bg-amber-950/40 p-3 text-left hover:border-amber-400 [content-visibility:auto] [contain-intrinsic-size:auto_72px]",
  off: "group flex w-full shrink-0 flex-col gap-1 rounded-xl border-2 border-stone-800 bg-stone-800/50 p-3 text-left hover:border-stone-600 [content-visibility:auto] [contain-intrinsic-size:auto_72px]",
};

export const RESULT_CLASSES = {
  critical: "rounded-xl border border-amber-400 bg-amber-950/50 p-3",
  success: "rounded-xl border border-emerald-500 bg-emerald-950/50 p-3",
  failure: "rounded-xl border border-red-500 bg-red-950/50 p-3",
  neutral: "rounded-xl border border-stone-600 bg-stone-800/60 p-3",
};

export const SMALL_BUTTON =
  "rounded-lg border border-stone-600 bg-stone-800 px-2.5 py-1 text-xs font-semibold text-stone-200 hover:border-amber-500 hover:text-amber-100";
export const TEST_BUTTON =
  "inline-flex items-center gap-1 rounded-lg border border-sky-700 bg-sky-950/60 px-2.5 py-1 text-xs font-semibold text-sky-100 hover:bg-sky-900";
export const FOCUS_BUTTON =
  "rounded-lg border border-violet-700 bg-violet-950/60 px-2.5 py-1 text-xs font-semibold text-violet-100 hover:bg-violet-900";
export const POTION_BUTTON = {
  on: "rounded-lg border border-fuchsia-500 bg-fuchsia-900/50 px-2.5 py-1 text-xs font-semibold text-fuchsia-100",
  off: "rounded-lg border border-stone-700 bg-stone-900 px-2.5 py-1 text-xs font-semibold text-stone-400 hover:border-fuchsia-600 hover:text-fuchsia-200",
};


/** Props: character, isOpen, onClose, onUpdateCharacter, onAddRoll. */

export function sectionTitle(text, extra) {
  return h(
    "div",
    { className: "flex items-center justify-between gap-2" },
    h("h3", { className: "text-sm font-bold uppercase tracking-widest text-amber-200/80" }, text),
    extra ?? null,
  );
}
