// The dice roller: the one dialog where every roll of the game is shown. It rolls attribute
// tests, tests against a TN, 1d6, d66 and the Defense roll, and it runs the rolls other screens
// send as external triggers. It stays mounted, so its state survives closing.
import { createElement as h, useEffect, useState } from "react";
import { Dices, Shield, X } from "lucide-react";
import { playDiceSound } from "../../sound/diceSound.js";
import {
  ATTRIBUTE_FULL_NAMES,
  DEFAULT_OVERLAY_LABEL,
  ROLL_DELAY_MS,
  applyExternalTrigger,
  attributeScores,
  characterAfterFocusAward,
  defenseRollButton,
  historyEntries,
  initialDialogState,
  modeStrip,
  modeText,
  rollAttributeTest,
  rollBadge,
  rollDefense,
  rollPlainD6,
  rollTableD66,
  rollTnTest,
  rollTone,
  selectAttribute,
  selectMode,
  selectTab,
  selectTn,
} from "../../rules/core/diceRoller.js";
import { RangeSlider } from "../shared/RangeSlider.js";
import { useEscapeKey } from "../shared/useEscapeKey.js";

const TABS = Object.freeze([
  { id: "attribute", label: "Attributes" },
  { id: "tn", label: "Test vs TN" },
  { id: "d6", label: "1d6" },
  { id: "d66", label: "d66" },
]);

const MODE_BUTTONS = Object.freeze([
  { mode: "advantage", label: "Advantage (Easy)" },
  { mode: "normal", label: "Normal" },
  { mode: "disadvantage", label: "Disadvantage (Hard)" },
]);

// Literal class strings: the stylesheet build only sees whole names.
const MODE_BUTTON_CLASSES = {
  advantage: {
    on: "rounded-lg border border-emerald-400 bg-emerald-600/30 px-3 py-2 text-sm font-semibold text-emerald-100",
    off: "rounded-lg border border-stone-700 bg-stone-800 px-3 py-2 text-sm font-semibold text-stone-300 hover:border-emerald-500 hover:text-emerald-200",
  },
  normal: {
    on: "rounded-lg border border-amber-400 bg-amber-600/30 px-3 py-2 text-sm font-semibold text-amber-100",
    off: "rounded-lg border border-stone-700 bg-stone-800 px-3 py-2 text-sm font-semibold text-stone-300 hover:border-amber-500 hover:text-amber-200",
  },
  disadvantage: {
    on: "rounded-lg border border-red-400 bg-red-600/30 px-3 py-2 text-sm font-semibold text-red-100",
    off: "rounded-lg border border-stone-700 bg-stone-800 px-3 py-2 text-sm font-semibold text-stone-300 hover:border-red-500 hover:text-red-200",
  },
};

const TAB_CLASSES = {
  on: "flex-1 rounded-lg bg-amber-600 px-3 py-2 text-sm font-bold text-stone-950 shadow",
  off: "flex-1 rounded-lg px-3 py-2 text-sm font-semibold text-stone-300 hover:bg-stone-800 hover:text-amber-200",
};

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

const PRIMARY_BUTTON =
  "w-full rounded-lg bg-amber-600 px-4 py-3 text-base font-bold text-stone-950 shadow hover:bg-amber-500 active:bg-amber-700";

function hiddenOverlay(label) {
  return { rolling: false, label };
}

/**
 * Props: character, isOpen, onClose, onUpdateCharacter, recentRolls, onAddRoll,
 * externalRollTrigger, onClearExternalTrigger.
 */
export function DiceRollerModal(props) {
  const { isOpen, externalRollTrigger } = props;
  const [dialog, setDialog] = useState(() => initialDialogState(externalRollTrigger));
  const [overlay, setOverlay] = useState(() => hiddenOverlay(DEFAULT_OVERLAY_LABEL));
  // Timers fire after later renders: they read the props of the newest render from here.
  const [live] = useState(() => ({ props, pendingRolls: 0 }));
  live.props = props;
  useEscapeKey(Boolean(isOpen), props.onClose);

  // An external trigger: switch to its tab, show its label, run its action after the delay.
  // A new trigger or closing the dialog first cancels the pending one.
  useEffect(() => {
    if (!isOpen || !externalRollTrigger) return undefined;
    const trigger = externalRollTrigger;
    let fired = false;
    setDialog((state) => applyExternalTrigger(state, trigger));
    setOverlay({ rolling: true, label: trigger.label || DEFAULT_OVERLAY_LABEL });
    const timer = setTimeout(() => {
      fired = true;
      try {
        if (typeof trigger.action === "function") trigger.action();
      } catch (error) {
        console.error("The roll sent to the dice roller failed", error);
      } finally {
        setOverlay((current) => hiddenOverlay(current.label));
        live.props.onClearExternalTrigger?.();
      }
    }, ROLL_DELAY_MS);
    return () => {
      clearTimeout(timer);
      if (!fired) setOverlay((current) => hiddenOverlay(current.label));
    };
  }, [isOpen, externalRollTrigger]);

  if (!isOpen) return null;

  const { character, onClose, recentRolls } = props;

  function startRoll(label, perform) {
    playDiceSound();
    live.pendingRolls += 1;
    setOverlay({ rolling: true, label });
    setTimeout(() => {
      try {
        perform(live.props);
      } finally {
        // Quick clicks overlap: the overlay stays until the last of them has rolled.
        live.pendingRolls -= 1;
        if (live.pendingRolls === 0) setOverlay((current) => hiddenOverlay(current.label));
      }
    }, ROLL_DELAY_MS);
  }

  function logTest({ result, awardFocus }, current) {
    current.onAddRoll?.(result);
    const awarded = characterAfterFocusAward(current.character, awardFocus);
    if (awarded) current.onUpdateCharacter?.(awarded);
  }

  function rollAttribute(attribute, mode) {
    startRoll(`${attribute} Test`, (current) => logTest(rollAttributeTest(current.character, attribute, mode), current));
  }

  const actions = {
    selectTab: (tab) => setDialog((state) => selectTab(state, tab)),
    selectMode: (mode) => setDialog((state) => selectMode(state, mode)),
    selectTn: (value) => setDialog((state) => selectTn(state, value)),
    clickAttribute: (attribute) => {
      setDialog((state) => selectAttribute(state, attribute));
      rollAttribute(attribute, dialog.mode);
    },
    rollSelectedAttribute: () => rollAttribute(dialog.attribute, dialog.mode),
    rollTn: () => {
      const { customTn, mode } = dialog;
      startRoll(`Test vs TN ${customTn}`, (current) => logTest(rollTnTest(customTn, mode), current));
    },
    rollD6: () => startRoll("1d6 Roll", (current) => current.onAddRoll?.(rollPlainD6())),
    rollD66: () => startRoll("d66 Roll", (current) => current.onAddRoll?.(rollTableD66())),
    rollDefense: () => {
      if (defenseRollButton(character).disabled) return;
      startRoll("Defense Roll", (current) => {
        const entry = rollDefense(current.character);
        if (entry) current.onAddRoll?.(entry);
      });
    },
  };

  return h(
    "div",
    {
      className: "fixed inset-0 z-50 flex items-center justify-center bg-black/75 p-4 backdrop-blur-sm",
      "data-dice-roller-backdrop": "",
      onClick: (event) => {
        if (event.target === event.currentTarget) onClose?.();
      },
    },
    h(
      "div",
      {
        className:
          "flex max-h-[94vh] w-full max-w-5xl flex-col overflow-hidden rounded-2xl border border-stone-700 bg-stone-900 text-stone-100 shadow-2xl shadow-black/60",
        role: "dialog",
        "aria-modal": "true",
        "aria-label": "Dice Roller",
      },
      header(character, onClose),
      h(
        "div",
        { className: "grid min-h-0 flex-1 gap-5 overflow-y-auto p-5 md:grid-cols-2" },
        h(
          "section",
          { className: "flex min-w-0 flex-col gap-4" },
          defenseButton(character, actions),
          tabBar(dialog.tab, actions),
          dialog.tab === "attribute" || dialog.tab === "tn" ? modeButtons(dialog.mode, actions) : null,
          tabPanel(character, dialog, actions),
        ),
        h(
          "section",
          { className: "flex min-w-0 flex-col gap-4" },
          newestRoll(recentRolls),
          history(recentRolls),
        ),
      ),
    ),
    overlay.rolling ? rollingOverlay(overlay.label) : null,
  );
}

export default DiceRollerModal;

function header(character, onClose) {
  return h(
    "div",
    { className: "flex items-center justify-between gap-4 border-b border-stone-800 bg-stone-950/60 px-5 py-3" },
    h(
      "div",
      { className: "flex min-w-0 items-center gap-3" },
      h(Dices, { className: "text-3xl text-amber-400" }),
      h(
        "div",
        { className: "min-w-0" },
        h("h2", { className: "text-xl font-bold tracking-wide text-amber-100" }, "Dice Roller"),
        character?.name ? h("p", { className: "truncate text-sm text-stone-400" }, character.name) : null,
      ),
    ),
    h(
      "button",
      {
        type: "button",
        className: "rounded-lg p-2 text-2xl text-stone-400 hover:bg-stone-800 hover:text-stone-100",
        title: "Close",
        "aria-label": "Close dice roller",
        onClick: () => onClose?.(),
      },
      h(X, null),
    ),
  );
}

function defenseButton(character, actions) {
  const button = defenseRollButton(character);
  return h(
    "button",
    {
      type: "button",
      className: button.disabled
        ? "flex w-full cursor-not-allowed items-center justify-center gap-2 rounded-xl border border-stone-700 bg-stone-800/60 px-4 py-3 text-base font-bold text-stone-500"
        : "flex w-full items-center justify-center gap-2 rounded-xl border border-sky-500 bg-sky-900/50 px-4 py-3 text-base font-bold text-sky-100 hover:bg-sky-800/60",
      title: button.title,
      disabled: button.disabled,
      "data-defense-roll": "",
      onClick: actions.rollDefense,
    },
    h(Shield, { className: "text-lg" }),
    button.label,
  );
}

function tabBar(activeTab, actions) {
  return h(
    "div",
    { className: "flex gap-1 rounded-xl border border-stone-800 bg-stone-950/60 p-1", role: "tablist" },
    TABS.map((tab) =>
      h(
        "button",
        {
          key: tab.id,
          type: "button",
          role: "tab",
          "aria-selected": tab.id === activeTab ? "true" : "false",
          "data-tab": tab.id,
          className: tab.id === activeTab ? TAB_CLASSES.on : TAB_CLASSES.off,
          onClick: () => actions.selectTab(tab.id),
        },
        tab.label,
      ),
    ),
  );
}

function modeButtons(mode, actions) {
  return h(
    "div",
    { className: "grid grid-cols-3 gap-2", "data-mode-buttons": "" },
    MODE_BUTTONS.map((button) =>
      h(
        "button",
        {
          key: button.mode,
          type: "button",
          "aria-pressed": button.mode === mode ? "true" : "false",
          "data-mode": button.mode,
          className: button.mode === mode ? MODE_BUTTON_CLASSES[button.mode].on : MODE_BUTTON_CLASSES[button.mode].off,
          onClick: () => actions.selectMode(button.mode),
        },
        button.label,
      ),
    ),
  );
}

function tabPanel(character, dialog, actions) {
  if (dialog.tab === "tn") return tnPanel(dialog, actions);
  if (dialog.tab === "d6") return d6Panel(actions);
  if (dialog.tab === "d66") return d66Panel(actions);
  return attributePanel(character, dialog, actions);
}

function scoreText({ score, base }) {
  return score === base ? String(score) : `${score} (${base})`;
}

function attributePanel(character, dialog, actions) {
  const scores = attributeScores(character);
  const selected = scores.find((entry) => entry.code === dialog.attribute) ?? scores[0];
  return h(
    "div",
    { className: "flex flex-col gap-3" },
    h(
      "div",
      { className: "rounded-xl border border-stone-700 bg-stone-800/60 p-4" },
      h(
        "div",
        { className: "flex items-baseline justify-between gap-3" },
        h("h3", { className: "text-lg font-bold text-amber-100" }, `${ATTRIBUTE_FULL_NAMES[selected.code]} (${selected.code})`),
        h("span", { className: "text-4xl font-black text-amber-300", "data-selected-score": "" }, scoreText(selected)),
      ),
      h(
        "p",
        { className: "mt-1 text-sm text-stone-400" },
        `A roll of ${selected.score} or less succeeds; a 6 always fails. Mode: ${modeText(dialog.mode)}.`,
      ),
      h(
        "button",
        { type: "button", className: `${PRIMARY_BUTTON} mt-3`, onClick: actions.rollSelectedAttribute },
        `Roll ${selected.code} Test`,
      ),
    ),
    h(
      "div",
      { className: "grid grid-cols-3 gap-2" },
      scores.map((entry) =>
        h(
          "button",
          {
            key: entry.code,
            type: "button",
            "data-attribute": entry.code,
            className:
              entry.code === selected.code
                ? "flex flex-col items-center rounded-xl border-2 border-amber-400 bg-amber-900/30 px-2 py-2 text-amber-100"
                : "flex flex-col items-center rounded-xl border-2 border-stone-700 bg-stone-800 px-2 py-2 text-stone-200 hover:border-amber-600",
            title: `Roll ${entry.code} Test`,
            onClick: () => actions.clickAttribute(entry.code),
          },
          h("span", { className: "text-xs font-bold tracking-widest text-stone-400" }, entry.code),
          h("span", { className: "text-2xl font-black" }, scoreText(entry)),
          h("span", { className: "text-xs text-stone-500" }, ATTRIBUTE_FULL_NAMES[entry.code]),
        ),
      ),
    ),
  );
}

function tnPanel(dialog, actions) {
  const tn = dialog.customTn;
  return h(
    "div",
    { className: "flex flex-col gap-3 rounded-xl border border-stone-700 bg-stone-800/60 p-4" },
    h(
      "div",
      { className: "flex items-baseline justify-between gap-3" },
      h("h3", { className: "text-lg font-bold text-amber-100" }, "Target number"),
      h("span", { className: "text-4xl font-black text-amber-300" }, `TN ${tn}`),
    ),
    h(RangeSlider, {
      min: 1,
      max: 5,
      value: tn,
      "aria-label": "Target number",
      className: "w-full accent-amber-500",
      onCommit: actions.selectTn,
    }),
    h(
      "div",
      { className: "flex justify-between text-xs text-stone-400" },
      h("span", null, "TN 1 (Hardest)"),
      h("span", null, "TN 3"),
      h("span", null, "TN 5 (Easiest)"),
    ),
    h("p", { className: "text-sm text-stone-400" }, `A roll of ${tn} or less succeeds; a 6 always fails.`),
    h("button", { type: "button", className: PRIMARY_BUTTON, onClick: actions.rollTn }, `Roll Test (TN ${tn})`),
  );
}

function d6Panel(actions) {
  return h(
    "div",
    { className: "flex flex-col gap-3 rounded-xl border border-stone-700 bg-stone-800/60 p-4" },
    h("h3", { className: "text-lg font-bold text-amber-100" }, "Plain die"),
    h(
      "p",
      { className: "text-sm text-stone-400" },
      "One six-sided die for damage, healing and anything else the rules call 1d6. No success or failure, just the number.",
    ),
    h("button", { type: "button", className: PRIMARY_BUTTON, onClick: actions.rollD6 }, "Roll 1d6"),
  );
}

function d66Panel(actions) {
  return h(
    "div",
    { className: "flex flex-col gap-3 rounded-xl border border-stone-700 bg-stone-800/60 p-4" },
    h("h3", { className: "text-lg font-bold text-amber-100" }, "d66 for tables"),
    h(
      "p",
      { className: "text-sm text-stone-400" },
      "Two dice read in order: the first die gives the tens, the second the units, so results run from 11 to 66. d66 rolls are always normal: no advantage or disadvantage.",
    ),
    h("button", { type: "button", className: PRIMARY_BUTTON, onClick: actions.rollD66 }, "Roll d66 (Tables)"),
  );
}

function newestRoll(recentRolls) {
  const entry = Array.isArray(recentRolls) ? recentRolls[0] : undefined;
  if (!entry) {
    return h(
      "div",
      { className: "flex min-h-40 items-center justify-center rounded-xl border-2 border-dashed border-stone-700 p-6 text-center text-stone-500" },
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
      h("h3", { className: "text-lg font-bold text-stone-100" }, entry.label),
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
          h("p", { className: box.kept ? "text-xs font-semibold text-amber-300" : "text-xs font-semibold text-stone-500" }, box.mark),
        ),
      ),
    ),
  );
}

function history(recentRolls) {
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
        h("span", { className: "min-w-0 truncate" }, entry.label),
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

function rollingOverlay(label) {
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
