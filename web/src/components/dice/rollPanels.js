// The dice roller's tab panels: attribute tests, a test against a TN, 1d6 and d66.
import { createElement as h } from "react";
import { ATTRIBUTE_FULL_NAMES, attributeScores, modeText, tnScale } from "../../rules/dice/diceRoller.js";
import { RangeSlider } from "../shared/RangeSlider.js";

const PRIMARY_BUTTON =
  "w-full rounded-lg bg-amber-600 px-4 py-3 text-base font-bold text-stone-950 shadow hover:bg-amber-500 active:bg-amber-700";

export function tabPanel(character, dialog, actions) {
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
          h("span", { className: "text-xs text-stone-400" }, ATTRIBUTE_FULL_NAMES[entry.code]),
        ),
      ),
    ),
  );
}

function tnPanel(dialog, actions) {
  const tn = dialog.customTn;
  const scale = tnScale(tn);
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
      min: scale.min,
      max: scale.max,
      value: tn,
      "aria-label": "Target number",
      className: "w-full accent-amber-500",
      onCommit: actions.selectTn,
    }),
    h(
      "div",
      { className: "flex justify-between text-xs text-stone-400" },
      scale.labels.map((label) => h("span", { key: label }, label)),
    ),
    h("p", { className: "text-sm text-stone-400" }, scale.hint),
    h(
      "button",
      { type: "button", className: `${PRIMARY_BUTTON} disabled:cursor-not-allowed disabled:opacity-40`, disabled: !scale.canRollTest, onClick: actions.rollTn },
      `Roll Test (TN ${tn})`,
    ),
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
