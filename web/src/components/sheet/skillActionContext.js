// The warlock, monk and gadget rules that the skill menu calls, gathered in one place.
// From the rule modules themselves: the screens that re-export them load on first use.
import { handleExhaustSkill } from "../../rules/skills/exhaustSkill.js";
import { applyWarlockRoll, pickEvenfall, toggleWarlock, useBloodTap } from "../../rules/skills/warlock.js";
import { monkActionList, monkFocusEffect } from "../../rules/skills/monk.js";
import { applyMonkExhaust } from "../../rules/skills/monkExhaust.js";
import { monkDragonChoice, monkDragonRoll, monkVibratingRoll } from "../../rules/skills/monkRolls.js";
import {
  divineMechlingHealing, gadgetExhaustToggle, gadgetSkillActions, performGadgetAction, sacrificeGadget,
} from "../../rules/gadgets/gadgetActions.js";

/** The hooks the skill menu, the skill test and the exhaust box use. */
export const SKILL_RULE_HOOKS = Object.freeze({
  applyWarlockRoll, handleExhaustSkill, pickEvenfall, toggleWarlock, useBloodTap,
  applyMonkExhaust, monkActionList, monkDragonChoice, monkDragonRoll, monkFocusEffect, monkVibratingRoll,
  divineMechlingHealing, gadgetExhaustToggle, gadgetSkillActions, performGadgetAction, sacrificeGadget,
});
