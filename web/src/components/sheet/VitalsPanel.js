// The three numbers a player watches: hit points, Focus and Defense.
import { createElement as h } from "react";
import { Heart, Minus, Plus, Shield, Sparkles, Zap } from "lucide-react";
import { focusOf, listOf } from "../../rules/core/records.js";
import { displayedDefense } from "../../rules/sheet/defense.js";
import { maxFocusOf } from "../../rules/core/records.js";
import { FOCUS_PIPS, FOCUS_SPENDS, hpTone } from "../../rules/sheet/vitals.js";
import { getMaxHpBreakdown } from "../../rules/core/rulesEngine.js";
import { monkIronDefenseControl } from "../../rules/skills/monkControls.js";
import { BUTTON, BUTTON_SMALL, Panel } from "./ui.js";
import { RangeSlider } from "../shared/RangeSlider.js";

const HP_TONE_CLASS = {
  dead: "text-red-400",
  wounded: "text-amber-400",
  healthy: "text-emerald-400",
};

const HP_BAR_CLASS = {
  dead: "h-full rounded-full bg-red-500",
  wounded: "h-full rounded-full bg-amber-500",
  healthy: "h-full rounded-full bg-emerald-500",
};

const PIP_FILLED =
  "h-8 w-8 rounded-full border-2 border-amber-300 bg-amber-500 shadow-[0_0_10px_rgba(245,158,11,0.55)] transition-transform hover:scale-110";
const PIP_EMPTY =
  "h-8 w-8 rounded-full border-2 border-stone-600 bg-stone-800 transition-colors hover:border-amber-500";
// Locked pips stay plainly visible: a dashed ring, dimmer than an open pip but never lost in the card.
const PIP_LOCKED = "h-8 w-8 cursor-not-allowed rounded-full border-2 border-dashed border-stone-500 bg-stone-900";

function BigNumber({ value, of, toneClass, label }) {
  return h(
    "p",
    { className: "flex items-baseline gap-2", "aria-label": label },
    h("span", { className: "text-5xl font-black tabular-nums leading-none " + toneClass }, String(value)),
    of === undefined ? null : h("span", { className: "text-2xl font-bold tabular-nums text-stone-400" }, `/ ${of}`),
  );
}

export function HitPointsCard({ character, breakdownOpen, onToggleBreakdown, onAdjustHp, onEndProtection }) {
  const current = Number(character.currentHp) || 0;
  const max = Number(character.maxHp) || 0;
  return h(
    Panel,
    { className: "relative" },
    h(
      "div",
      { className: "mb-3 flex items-center justify-between" },
      h(
        "button",
        {
          type: "button",
          title: "Show how maximum HP is made up",
          className: "flex items-center gap-2 text-xs font-bold uppercase tracking-widest text-amber-500 hover:text-amber-300",
          onClick: onToggleBreakdown,
          "aria-expanded": breakdownOpen ? "true" : "false",
        },
        h(Heart, { className: "text-base text-red-400" }),
        "Hit Points",
      ),
    ),
    h(
      "div",
      { className: "flex items-end justify-between gap-3" },
      h(BigNumber, { value: current, of: max, toneClass: HP_TONE_CLASS[hpTone(current, max)], label: "Current hit points" }),
      h(
        "div",
        { className: "flex gap-1.5" },
        h(
          "button",
          { type: "button", className: BUTTON + " text-base", title: "Lose 1 HP", onClick: () => onAdjustHp(-1) },
          h(Minus, null),
          "1",
        ),
        h(
          "button",
          { type: "button", className: BUTTON + " text-base", title: "Recover 1 HP", onClick: () => onAdjustHp(1) },
          h(Plus, null),
          "1",
        ),
      ),
    ),
    h(
      "div",
      { className: "mt-4 h-2 overflow-hidden rounded-full bg-stone-800", "aria-hidden": "true" },
      h("div", {
        className: HP_BAR_CLASS[hpTone(current, max)],
        style: { width: `${max > 0 ? Math.max(0, Math.min(100, (current / max) * 100)) : 0}%` },
      }),
    ),
    character.unwaveringActive
      ? h(
          "div",
          {
            className:
              "mt-3 flex flex-wrap items-center justify-between gap-2 rounded-lg border border-amber-700/60 bg-amber-950/40 px-3 py-2 text-sm text-amber-200",
          },
          h("span", null, "Unwavering: not Dying until the end of your next activation."),
          h("button", { type: "button", className: BUTTON_SMALL, onClick: onEndProtection }, "End protection"),
        )
      : null,
    breakdownOpen
      ? h(
          "pre",
          {
            className:
              "mt-3 whitespace-pre-wrap rounded-lg border border-stone-800 bg-stone-950/80 p-3 font-sans text-sm leading-relaxed text-stone-300",
          },
          getMaxHpBreakdown(character),
        )
      : null,
  );
}

export function FocusCard({ character, menuOpen, onToggleMenu, onPip, onMaxFocus, onSpend }) {
  const focus = focusOf(character);
  const maxFocus = maxFocusOf(character);
  return h(
    Panel,
    { title: "Focus", icon: Sparkles, className: "relative" },
    h(
      "div",
      { className: "flex items-end justify-between gap-3" },
      h(BigNumber, { value: focus, of: maxFocus, toneClass: "text-amber-300", label: "Current Focus" }),
      h(
        "div",
        { className: "relative" },
        h(
          "button",
          {
            type: "button",
            className: BUTTON,
            onClick: onToggleMenu,
            "aria-expanded": menuOpen ? "true" : "false",
          },
          h(Zap, null),
          "Spend Focus",
        ),
        menuOpen
          ? h("div", {
              key: "backdrop",
              className: "fixed inset-0 z-20",
              "aria-hidden": "true",
              onClick: onToggleMenu,
            })
          : null,
        menuOpen ? focusMenu(focus, onSpend) : null,
      ),
    ),
    h(
      "div",
      { className: "mt-4 flex gap-2", role: "group", "aria-label": "Focus pips" },
      FOCUS_PIPS.map((pip) =>
        h("button", {
          key: `pip${pip}`,
          type: "button",
          title: pip > maxFocus ? `Above the maximum Focus (${maxFocus})` : `Set Focus to ${focus === pip ? pip - 1 : pip}`,
          "aria-label": `Focus pip ${pip}`,
          "aria-pressed": pip <= focus ? "true" : "false",
          className: pip > maxFocus ? PIP_LOCKED : pip <= focus ? PIP_FILLED : PIP_EMPTY,
          disabled: pip > maxFocus,
          onClick: () => onPip(pip),
        }),
      ),
    ),
    h(
      "label",
      { className: "mt-4 flex items-center gap-3 text-xs font-semibold uppercase tracking-wider text-stone-400" },
      "Max Focus",
      h(RangeSlider, {
        name: "max-focus",
        min: 0,
        max: 6,
        value: maxFocus,
        className: "h-2 flex-1 cursor-pointer accent-amber-500",
        onCommit: onMaxFocus,
      }),
      h("span", { className: "w-4 text-right text-sm font-bold tabular-nums text-stone-200" }, String(maxFocus)),
    ),
  );
}

export function DefenseCard({ character, update, rollTitle, onRoll, onMagicArmor, onHolyArmorDown, onForceFieldDown, showMagicArmor }) {
  const { score, note } = displayedDefense(character);
  const conditions = listOf(character.activeConditions);
  const magic = Number(character.magicArmorDefense) || 0;
  const holy = Number(character.holyArmorDefense) || 0;
  const force = Number(character.forceFieldDefense) || 0;
  const iron = Number(character.ironBodyDefense) || 0;
  const row = (label, value, controls) =>
    h(
      "div",
      { key: label, className: "flex items-center justify-between gap-2 text-sm" },
      h("span", { className: "text-stone-400" }, label, h("span", { className: "ml-1.5 font-bold text-stone-100" }, String(value))),
      h("span", { className: "flex gap-1" }, controls),
    );
  const rows = [];
  if (showMagicArmor || magic > 0) {
    rows.push(
      row("Magic armor", magic, [
        h("button", { key: "down", type: "button", className: BUTTON_SMALL, title: "Magic armor −1", disabled: magic <= 0, onClick: () => onMagicArmor(-1) }, "−"),
        h("button", { key: "up", type: "button", className: BUTTON_SMALL, title: "Magic armor +1", onClick: () => onMagicArmor(1) }, "+"),
      ]),
    );
  }
  if (holy > 0) {
    rows.push(row("Holy armor", holy, h("button", { type: "button", className: BUTTON_SMALL, title: "Holy armor −1", onClick: onHolyArmorDown }, "−")));
  }
  if (force > 0 || conditions.includes("Force field")) {
    rows.push(row("Force field", force, h("button", { type: "button", className: BUTTON_SMALL, title: "Force field −1", onClick: onForceFieldDown }, "−")));
  }
  const ironLine = update ? monkIronDefenseControl(h, character, update, iron) : null;
  if (ironLine) rows.push(h("div", { key: "Iron body" }, ironLine));

  return h(
    Panel,
    { title: "Defense", icon: Shield },
    h(
      "div",
      { className: "flex items-end justify-between gap-3" },
      h(BigNumber, { value: score, toneClass: "text-sky-300", label: "Defense" }),
      h(
        "button",
        { type: "button", className: BUTTON, disabled: score <= 0, title: rollTitle, onClick: onRoll },
        "Defense Roll",
      ),
    ),
    h("p", { className: "mt-2 text-sm text-stone-400" }, note),
    rows.length > 0 ? h("div", { className: "mt-3 space-y-1.5 border-t border-stone-800 pt-3" }, rows) : null,
  );
}

// The Spend Focus menu: each reason with its cost, dimmed when there is not enough Focus.
function focusMenu(focus, onSpend) {
  return h(
    "div",
    {
      role: "menu",
      "aria-label": "Spend Focus",
      "data-dialog": "spend-focus",
      className:
        "absolute right-0 top-full z-30 mt-2 w-64 rounded-xl border border-stone-700 bg-stone-900 p-1.5 shadow-2xl shadow-black/60",
    },
    FOCUS_SPENDS.map((spend) =>
      h(
        "button",
        {
          key: spend.reason,
          type: "button",
          role: "menuitem",
          className:
            "flex w-full items-center justify-between gap-3 rounded-lg px-3 py-2 text-left text-sm text-stone-200 hover:bg-stone-800 disabled:opacity-40",
          disabled: false,
          onClick: () => onSpend(spend),
        },
        h("span", null, spend.reason),
        h(
          "span",
          {
            className:
              spend.amount > focus
                ? "rounded-md bg-stone-800 px-1.5 text-xs font-bold text-stone-400"
                : "rounded-md bg-amber-500/20 px-1.5 text-xs font-bold text-amber-300",
          },
          String(spend.amount),
        ),
      ),
    ),
  );
}
