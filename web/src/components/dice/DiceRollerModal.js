// The dice roller: the one dialog where every roll of the game is shown. It rolls attribute
// tests, tests against a TN, 1d6, d66 and the Defense roll, and it runs the rolls other screens
// send as external triggers. It stays mounted, so its state survives closing.
import { createElement as h, useEffect, useState } from "react";
import { Dices, Shield, X } from "lucide-react";
import { playDiceSound } from "../../sound/diceSound.js";
import {
  DEFAULT_OVERLAY_LABEL,
  ROLL_DELAY_MS,
  applyExternalTrigger,
  characterAfterFocusAward,
  defenseRollButton,
  initialDialogState,
  rollAttributeTest,
  rollDefense,
  rollPlainD6,
  rollTableD66,
  rollTnTest,
  selectAttribute,
  selectMode,
  selectTab,
  selectTn,
  tnScale,
} from "../../rules/dice/diceRoller.js";
import { useDialog } from "../shared/useDialog.js";
import { history, newestRoll, rollingOverlay } from "./rollLog.js";
import { tabPanel } from "./rollPanels.js";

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
    on: "rounded-lg border border-emerald-400 bg-emerald-600/30 px-1.5 py-2 text-xs font-semibold sm:px-3 sm:text-sm text-emerald-100",
    off: "rounded-lg border border-stone-700 bg-stone-800 px-1.5 py-2 text-xs font-semibold sm:px-3 sm:text-sm text-stone-300 hover:border-emerald-500 hover:text-emerald-200",
  },
  normal: {
    on: "rounded-lg border border-amber-400 bg-amber-600/30 px-1.5 py-2 text-xs font-semibold sm:px-3 sm:text-sm text-amber-100",
    off: "rounded-lg border border-stone-700 bg-stone-800 px-1.5 py-2 text-xs font-semibold sm:px-3 sm:text-sm text-stone-300 hover:border-amber-500 hover:text-amber-200",
  },
  disadvantage: {
    on: "rounded-lg border border-red-400 bg-red-600/30 px-1.5 py-2 text-xs font-semibold sm:px-3 sm:text-sm text-red-100",
    off: "rounded-lg border border-stone-700 bg-stone-800 px-1.5 py-2 text-xs font-semibold sm:px-3 sm:text-sm text-stone-300 hover:border-red-500 hover:text-red-200",
  },
};

const TAB_CLASSES = {
  on: "flex-1 rounded-lg bg-amber-600 px-1.5 py-2 text-xs font-bold text-stone-950 shadow sm:px-3 sm:text-sm",
  off: "flex-1 rounded-lg px-1.5 py-2 text-xs font-semibold text-stone-300 hover:bg-stone-800 hover:text-amber-200 sm:px-3 sm:text-sm",
};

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
  useDialog(Boolean(isOpen), "dice-roller", props.onClose);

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

  // A new roll's card comes into view, also on a phone where it sits below the controls.
  const newest = Array.isArray(props.recentRolls) ? props.recentRolls[0] : undefined;
  useEffect(() => {
    if (!isOpen || !newest) return;
    globalThis.document.querySelector('[data-dialog="dice-roller"] [data-newest-roll]')?.scrollIntoView?.({ block: "nearest" });
  }, [isOpen, newest]);

  if (!isOpen) return null;

  const { character, onClose, recentRolls } = props;

  const actions = rollerActions({ character, dialog, setDialog, setOverlay, live });
  return dialogView({ character, dialog, overlay, recentRolls, onClose, actions });

}

export default DiceRollerModal;

// What the dialog's buttons do. Every roll shows the overlay and is made after the delay, with
// the props of the newest render.
function rollerActions({ character, dialog, setDialog, setOverlay, live }) {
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

  return {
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
      if (!tnScale(customTn).canRollTest) return;
      startRoll(`Test vs TN ${customTn}`, (current) => logTest(rollTnTest(customTn, mode, current.character), current));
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
}

function dialogView({ character, dialog, overlay, recentRolls, onClose, actions }) {
  return h(
  "div",
  {
    // Held at the top, not centred: switching tabs changes its height, never its position.
    className: "fixed inset-0 z-50 flex items-start justify-center overflow-y-auto bg-black/75 p-3 backdrop-blur-sm sm:p-4 sm:pt-10",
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
      "data-dialog": "dice-roller",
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
        "data-dialog-close": "",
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
        ? "flex w-full cursor-not-allowed items-center justify-center gap-2 rounded-xl border border-stone-700 bg-stone-800/60 px-4 py-3 text-base font-bold text-stone-400"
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
