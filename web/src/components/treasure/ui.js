// Class strings of the treasure page, literal so the stylesheet build sees whole names.
export const PANEL = "rounded-2xl border border-stone-800 bg-stone-900/70 p-4 shadow-lg shadow-black/30";
export const PANEL_TITLE = "mb-3 text-xs font-bold uppercase tracking-widest text-amber-500";
export const BUTTON =
  "inline-flex items-center justify-center gap-1.5 rounded-lg border border-stone-700 bg-stone-800 px-3 py-1.5 text-sm font-medium text-stone-200 transition-colors hover:border-stone-500 hover:bg-stone-700 disabled:cursor-not-allowed disabled:opacity-40";
export const BUTTON_PRIMARY =
  "inline-flex items-center justify-center gap-1.5 rounded-lg border border-amber-500 bg-amber-600 px-4 py-2 text-sm font-semibold text-stone-950 transition-colors hover:bg-amber-500 disabled:cursor-not-allowed disabled:opacity-60";
export const BUTTON_DANGER =
  "inline-flex items-center justify-center gap-1.5 rounded-lg border border-red-800 bg-red-950/60 px-3 py-1.5 text-sm font-medium text-red-100 transition-colors hover:border-red-500 hover:bg-red-900/60";
export const FIELD =
  "w-full rounded-lg border border-stone-700 bg-stone-950 px-3 py-2 text-sm text-stone-100 outline-none focus:border-amber-500";
export const LABEL = "flex flex-col gap-1 text-xs font-semibold uppercase tracking-wide text-stone-400";
