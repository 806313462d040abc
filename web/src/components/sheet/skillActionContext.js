// The warlock, monk and gadget rules that the skill menu calls, gathered in one place.
import { applyWarlockRoll, handleExhaustSkill, pickEvenfall, toggleWarlock, useBloodTap } from "../CharacterCreatorModal.js";
import { applyMonkExhaust, monkActionList, monkDragonChoice, monkDragonRoll, monkFocusEffect, monkVibratingRoll } from "../LevelUpModal.js";
import {
  divineMechlingHealing, gadgetExhaustToggle, gadgetSkillActions, performGadgetAction, sacrificeGadget,
} from "../../rules/gadgets/gadgetActions.js";

/** The hooks the skill menu, the skill test and the exhaust box use. */
export const SKILL_RULE_HOOKS = Object.freeze({
  applyWarlockRoll, handleExhaustSkill, pickEvenfall, toggleWarlock, useBloodTap,
  applyMonkExhaust, monkActionList, monkDragonChoice, monkDragonRoll, monkFocusEffect, monkVibratingRoll,
  divineMechlingHealing, gadgetExhaustToggle, gadgetSkillActions, performGadgetAction, sacrificeGadget,
});
