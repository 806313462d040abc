// The class and specialization dialogs the sheet opens: gadgets, the mechling, wild shape and
// the fleshgrafter's table. `kind` names the open one, or is null.
import { createElement as h } from "react";
import { FleshgrafterDialog } from "../fleshgrafting/FleshgrafterDialog.js";
import { GadgetsDialog } from "../gadgets/GadgetsDialog.js";
import { MechlingDialog } from "../gadgets/MechlingDialog.js";
import { WildShapeDialog } from "../wildShape/WildShapeDialog.js";

export const CLASS_DIALOG_KINDS = Object.freeze(["gadgets", "mechling", "wildShape", "battleSurgery", "fleshImplant"]);

export function ClassDialogs({ kind, character, onUpdate, onClose, onAddRoll, onOpenDiceRoller }) {
  const props = { key: kind, character, onUpdate, onClose, onAddRoll, onOpenDiceRoller };
  if (kind === "gadgets") return h(GadgetsDialog, props);
  if (kind === "mechling") return h(MechlingDialog, props);
  if (kind === "wildShape") return h(WildShapeDialog, props);
  if (kind === "battleSurgery" || kind === "fleshImplant") return h(FleshgrafterDialog, { ...props, kind });
  return null;
}
