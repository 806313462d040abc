// The class and specialization dialogs the sheet opens: gadgets, the mechling, wild shape and
// the fleshgrafter's table. `kind` names the open one, or is null.
import { createElement as h } from "react";
import { lazyScreen } from "../shared/lazyScreen.js";

// Each arrives on first use, or ahead once the page is idle.
const FleshgrafterDialog = lazyScreen(() => import("../fleshgrafting/FleshgrafterDialog.js"), "FleshgrafterDialog");
const GadgetsDialog = lazyScreen(() => import("../gadgets/GadgetsDialog.js"), "GadgetsDialog");
const MechlingDialog = lazyScreen(() => import("../gadgets/MechlingDialog.js"), "MechlingDialog");
const WildShapeDialog = lazyScreen(() => import("../wildShape/WildShapeDialog.js"), "WildShapeDialog");

export const CLASS_DIALOG_KINDS = Object.freeze(["gadgets", "mechling", "wildShape", "battleSurgery", "fleshImplant"]);

export function ClassDialogs({ kind, character, onUpdate, onClose, onAddRoll, onOpenDiceRoller }) {
  const props = { key: kind, character, onUpdate, onClose, onAddRoll, onOpenDiceRoller };
  if (kind === "gadgets") return h(GadgetsDialog, props);
  if (kind === "mechling") return h(MechlingDialog, props);
  if (kind === "wildShape") return h(WildShapeDialog, props);
  if (kind === "battleSurgery" || kind === "fleshImplant") return h(FleshgrafterDialog, { ...props, kind });
  return null;
}
