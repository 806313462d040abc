// Choosing the beast to become: each form with its features; transforming costs 1 Focus.
import { createElement as h, useState } from "react";
import { WILD_SHAPE_FORMS } from "../../data/wildShapeForms.js";
import { transform } from "../../rules/wildShape/wildShape.js";
import { useDialog } from "../shared/useDialog.js";
import { BUTTON, BUTTON_PRIMARY, Dialog } from "../sheet/ui.js";
import { withArticle } from "../../rules/core/words.js";

export function WildShapeDialog({ character, onUpdate, onClose }) {
  const [formId, setFormId] = useState(null);
  useDialog(true, "wild-shape", onClose);
  const chosen = WILD_SHAPE_FORMS.find((form) => form.id === formId) ?? null;
  const confirm = () => {
    const next = chosen ? transform(character, chosen.id) : null;
    if (next) {
      onUpdate(next);
      onClose();
    }
  };
  return h(
    Dialog,
    {
      title: "Wild shape",
      dialogKey: "wild-shape",
      wide: true,
      onClose,
      footer: [
        h("button", { key: "cancel", type: "button", className: BUTTON, onClick: onClose }, "Cancel"),
        h("button", { key: "go", type: "button", className: BUTTON_PRIMARY, disabled: !chosen, onClick: confirm }, chosen ? `Transform into ${withArticle(chosen.name)} (1 Focus)` : "Choose a form"),
      ],
    },
    h("p", { className: "mb-3 text-sm text-stone-400" },
      "Take the shape of a beast you have seen. While transformed your items give you nothing, you cannot use your skills, and you return to your own form as your Movement."),
    h("div", { className: "grid gap-2 sm:grid-cols-2" },
      WILD_SHAPE_FORMS.map((form) =>
        h("label", { key: form.id, className: "flex cursor-pointer items-start gap-2 rounded-lg border border-stone-800 bg-stone-950/50 px-3 py-2 hover:border-stone-600" },
          h("input", { type: "radio", name: "wild-shape-form", value: form.id, checked: formId === form.id, className: "mt-1 accent-amber-500", onChange: () => setFormId(form.id) }),
          h("span", null,
            h("span", { className: "block text-sm font-semibold text-stone-100" }, form.name),
            form.effects.map((text) => h("span", { key: text, className: "block text-xs text-stone-400" }, text)))))),
  );
}
