// Class strings of the shop and inventory screen and the sheet's attacks panel.
// Literal strings: the stylesheet build only sees whole names.
export const TAB_CLASSES = {
  on: "rounded-lg bg-amber-600 px-4 py-1.5 text-sm font-bold text-stone-950 shadow",
  off: "rounded-lg px-4 py-1.5 text-sm font-semibold text-stone-300 hover:bg-stone-800 hover:text-amber-200",
};

export const ACTION =
  "inline-flex items-center justify-center gap-1 rounded-lg border border-stone-600 bg-stone-800 px-2.5 py-1 text-xs font-semibold text-stone-200 hover:border-amber-500 hover:text-amber-100 disabled:cursor-not-allowed disabled:opacity-40";
export const ACTION_PRIMARY =
  "inline-flex items-center justify-center gap-1 rounded-lg border border-amber-500 bg-amber-600 px-2.5 py-1 text-xs font-bold text-stone-950 hover:bg-amber-500";
export const ACTION_DANGER =
  "inline-flex items-center justify-center gap-1 rounded-lg border border-red-800 bg-red-950/60 px-2.5 py-1 text-xs font-semibold text-red-200 hover:bg-red-900/70";
export const FIELD =
  "w-full rounded-lg border border-stone-700 bg-stone-950 px-2.5 py-1.5 text-sm text-stone-100 outline-none focus:border-amber-500";
export const SMALL_FIELD =
  "w-16 rounded-md border border-stone-700 bg-stone-950 px-2 py-1 text-sm tabular-nums text-stone-100 outline-none focus:border-amber-500";
export const ROW = "rounded-xl border border-stone-800 bg-stone-800/40 p-3";
export const ROW_EQUIPPED = "rounded-xl border border-amber-700/70 bg-amber-950/25 p-3";
export const BADGE = "rounded-full border border-stone-600 bg-stone-900 px-2 py-0.5 text-[11px] font-semibold uppercase tracking-wide text-stone-300";
export const BADGE_ON = "rounded-full border border-amber-500 bg-amber-500/20 px-2 py-0.5 text-[11px] font-bold uppercase tracking-wide text-amber-200";
export const SECTION_TITLE = "mb-2 text-xs font-bold uppercase tracking-widest text-amber-500";
