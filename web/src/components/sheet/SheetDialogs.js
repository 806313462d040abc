// The sheet's own dialogs: the short rest and the specialization choice.
import { createElement as h } from "react";
import { NO_RECHARGE_OPTION } from "../../rules/sheet/rests.js";
import { BUTTON, BUTTON_PRIMARY, Dialog } from "./ui.js";

const NO_RECHARGE = "__none__";

/**
 * Lists the exhausted skills a short rest may recharge; `chosenId` is the selected skill id or
 * null for "recover HP only".
 */
export function ShortRestDialog({ candidates, chosenId, onChoose, onConfirm, onClose }) {
  const option = (value, label, detail) =>
    h(
      "label",
      {
        key: value,
        className:
          "flex cursor-pointer items-start gap-3 rounded-lg border border-stone-800 bg-stone-950/50 px-3 py-2 hover:border-stone-600",
      },
      h("input", {
        type: "radio",
        name: "short-rest-recharge",
        value,
        checked: (chosenId ?? NO_RECHARGE) === value,
        className: "mt-1 accent-amber-500",
        onChange: () => onChoose(value === NO_RECHARGE ? null : value),
      }),
      h(
        "span",
        null,
        h("span", { className: "block text-sm font-semibold text-stone-100" }, label),
        detail ? h("span", { className: "block text-xs text-stone-400" }, detail) : null,
      ),
    );
  return h(
    Dialog,
    {
      title: "Short Rest (1h)",
      dialogKey: "short-rest",
      onClose,
      footer: [
        h("button", { key: "cancel", type: "button", className: BUTTON, onClick: onClose }, "Cancel"),
        h("button", { key: "rest", type: "button", className: BUTTON_PRIMARY, onClick: onConfirm }, "Rest (roll 1d6 HP)"),
      ],
    },
    h(
      "p",
      { className: "mb-3 text-sm text-stone-400" },
      candidates.length > 0
        ? "Recover 1d6 HP and recharge one exhausted skill:"
        : "Recover 1d6 HP. No exhausted skill can be recharged by a short rest.",
    ),
    h(
      "div",
      { className: "space-y-1.5" },
      candidates.map((skill) => option(skill.id, skill.displayName || skill.name, skill.className || skill.origin)),
      option(NO_RECHARGE, NO_RECHARGE_OPTION),
    ),
  );
}

/** The specializations open to the character; choosing one is permanent. */
export function SpecializationDialog({ choices, selected, onSelect, onChoose, onClose }) {
  const record = choices.find((choice) => choice.name === selected) ?? null;
  return h(
    Dialog,
    {
      title: "Choose Specialization",
      dialogKey: "specialization",
      wide: true,
      onClose,
      footer: [
        h("button", { key: "cancel", type: "button", className: BUTTON, onClick: onClose }, "Cancel"),
        h(
          "button",
          { key: "choose", type: "button", className: BUTTON_PRIMARY, disabled: !record, onClick: () => record && onChoose(record.name) },
          record ? `Become ${record.name} (permanent)` : "Select a specialization",
        ),
      ],
    },
    h(
      "p",
      { className: "mb-3 text-sm text-stone-400" },
      "A specialization is chosen once and kept for good. Its two abilities join your skills.",
    ),
    h(
      "div",
      { className: "grid gap-2 md:grid-cols-2" },
      choices.map((choice) =>
        h(
          "button",
          {
            key: choice.name,
            type: "button",
            "aria-pressed": selected === choice.name ? "true" : "false",
            className:
              selected === choice.name
                ? "flex flex-col justify-start rounded-xl border border-violet-400 bg-violet-950/60 p-3 text-left"
                : "flex flex-col justify-start rounded-xl border border-stone-800 bg-stone-950/50 p-3 text-left hover:border-stone-600",
            onClick: () => onSelect(choice.name),
          },
          h(
            "span",
            { className: "flex items-baseline justify-between gap-2" },
            h("span", { className: "font-bold text-violet-100" }, choice.name),
            h(
              "span",
              { className: "text-xs text-stone-400" },
              Object.entries(choice.requirements)
                .map(([className, level]) => `${className} ${level}`)
                .join(" + "),
            ),
          ),
          h("span", { className: "mt-1 block text-sm text-stone-400" }, choice.description),
          h(
            "span",
            { className: "mt-2 block space-y-1" },
            choice.abilities.map((ability) =>
              h(
                "span",
                { key: ability.name, className: "block text-xs text-stone-300" },
                h("span", { className: "font-semibold text-amber-200" }, `${ability.name} (${ability.typeTags.join(", ")}): `),
                ability.description,
              ),
            ),
          ),
        ),
      ),
    ),
  );
}
