// The dice roller's right-hand side: the newest roll as a card, the roll history and the
// rolling overlay.
import { createElement as h } from "react";
import { Dices } from "lucide-react";
import { historyEntries, modeStrip, rollBadge, rollTone } from "../../rules/dice/diceRoller.js";

const CARD_CLASSES = {
  critical: "rounded-xl border-2 border-amber-400 bg-amber-950/60 p-4 shadow-lg shadow-amber-900/40",
  success: "rounded-xl border-2 border-emerald-500 bg-emerald-950/60 p-4 shadow-lg shadow-emerald-900/40",
  failure: "rounded-xl border-2 border-red-500 bg-red-950/60 p-4 shadow-lg shadow-red-900/40",
  neutral: "rounded-xl border-2 border-stone-600 bg-stone-800/80 p-4 shadow-lg",
};

const BADGE_CLASSES = {
  critical: "rounded-full bg-amber-400 px-3 py-1 text-xs font-black tracking-wide text-stone-950",
  success: "rounded-full bg-emerald-500 px-3 py-1 text-xs font-black tracking-wide text-emerald-950",
  failure: "rounded-full bg-red-500 px-3 py-1 text-xs font-black tracking-wide text-red-950",
};

const TOTAL_CLASSES = {
  critical: "text-6xl font-black leading-none text-amber-300",
  success: "text-6xl font-black leading-none text-emerald-300",
  failure: "text-6xl font-black leading-none text-red-300",
  neutral: "text-6xl font-black leading-none text-stone-100",
};

const HISTORY_CLASSES = {
  critical: "flex items-center justify-between gap-3 rounded-lg border border-amber-700/60 bg-amber-950/40 px-3 py-1.5 text-sm text-amber-100",
  success: "flex items-center justify-between gap-3 rounded-lg border border-emerald-800/60 bg-emerald-950/40 px-3 py-1.5 text-sm text-emerald-100",
  failure: "flex items-center justify-between gap-3 rounded-lg border border-red-800/60 bg-red-950/40 px-3 py-1.5 text-sm text-red-100",
  neutral: "flex items-center justify-between gap-3 rounded-lg border border-stone-700 bg-stone-800/60 px-3 py-1.5 text-sm text-stone-200",
};

const STRIP_CLASSES = {
  advantage: "mt-4 rounded-lg border border-emerald-700/70 bg-emerald-950/50 p-3",
  disadvantage: "mt-4 rounded-lg border border-red-700/70 bg-red-950/50 p-3",
};

export function newestRoll(recentRolls) {
  const entry = Array.isArray(recentRolls) ? recentRolls[0] : undefined;
  if (!entry) {
    return h(
      "div",
      { className: "flex min-h-40 items-center justify-center rounded-xl border-2 border-dashed border-stone-700 p-6 text-center text-stone-400" },
      "No rolls yet. Pick a test or a die and the result appears here.",
    );
  }
  const tone = rollTone(entry);
  const badge = rollBadge(entry);
  const strip = modeStrip(entry);
  return h(
    "div",
    { className: CARD_CLASSES[tone], "data-newest-roll": tone },
    h(
      "div",
      { className: "flex flex-wrap items-center justify-between gap-2" },
      h(
        "div",
        { className: "min-w-0" },
        h("h3", { className: "text-lg font-bold text-stone-100" }, entry.label),
        entry.characterName ? h("p", { className: "truncate text-xs text-stone-300", "data-roller": "" }, entry.characterName) : null,
      ),
      badge ? h("span", { className: BADGE_CLASSES[tone], "data-badge": "" }, badge) : null,
    ),
    h(
      "div",
      { className: "mt-3 flex items-center gap-4" },
      h("span", { className: TOTAL_CLASSES[tone], "data-total": "" }, String(entry.total)),
      h("p", { className: "min-w-0 text-sm leading-snug text-stone-200", "data-details": "" }, entry.details),
    ),
    strip ? modeStripView(strip) : null,
  );
}

function modeStripView(strip) {
  return h(
    "div",
    { className: STRIP_CLASSES[strip.kind], "data-mode-strip": strip.kind },
    h("p", { className: "text-sm font-bold text-stone-100" }, strip.title),
    h("p", { className: "text-xs text-stone-400" }, strip.rule),
    h(
      "div",
      { className: "mt-2 flex gap-2" },
      strip.boxes.map((box, index) =>
        h(
          "div",
          {
            key: String(index),
            className: box.kept
              ? "flex-1 rounded-lg border border-amber-400 bg-stone-900 px-3 py-2 text-center"
              : "flex-1 rounded-lg border border-stone-700 bg-stone-900/60 px-3 py-2 text-center opacity-70",
            "data-die-box": box.kept ? "kept" : "discarded",
          },
          h("p", { className: "text-xs uppercase tracking-wide text-stone-400" }, box.caption),
          h("p", { className: "text-lg font-bold text-stone-100" }, box.text),
          h("p", { className: box.kept ? "text-xs font-semibold text-amber-300" : "text-xs font-semibold text-stone-400" }, box.mark),
        ),
      ),
    ),
  );
}

export function history(recentRolls) {
  const entries = historyEntries(recentRolls);
  if (entries.length === 0) return null;
  return h(
    "div",
    { className: "flex flex-col gap-2", "data-history": "" },
    h("h4", { className: "text-sm font-semibold text-stone-400" }, "Recent roll history:"),
    entries.map((entry, index) => {
      const tone = rollTone(entry);
      return h(
        "div",
        { key: entry.id ? String(entry.id) : String(index), className: HISTORY_CLASSES[tone], "data-history-entry": tone },
        h(
          "span",
          { className: "min-w-0 truncate" },
          entry.label,
          entry.characterName ? h("span", { className: "ml-2 text-xs opacity-80", "data-roller": "" }, entry.characterName) : null,
        ),
        h(
          "span",
          { className: "shrink-0 font-bold" },
          String(entry.total),
          entry.isCritical ? h("span", { className: "ml-2 text-xs text-amber-300" }, "★ CRIT") : null,
        ),
      );
    }),
  );
}

export function rollingOverlay(label) {
  return h(
    "div",
    { className: "pointer-events-none fixed inset-0 z-[60] flex items-center justify-center", "data-rolling-overlay": "" },
    h(
      "div",
      { className: "flex flex-col items-center gap-3 rounded-2xl border border-amber-500/60 bg-stone-950/90 px-10 py-8 shadow-2xl shadow-amber-900/40" },
      h(Dices, { className: "animate-spin text-7xl text-amber-400" }),
      h("p", { className: "text-lg font-black tracking-widest text-amber-100", "data-overlay-label": "" }, String(label).toUpperCase()),
      h("p", { className: "text-xs text-stone-400" }, "Vaelmoor dice roll (0.2s)"),
    ),
  );
}
