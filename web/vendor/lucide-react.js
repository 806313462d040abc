// Icons as single glyphs, so the offline page needs no icon font or SVG set.
// Size-like props pass through as attributes and change nothing visually.
import { createElement } from "react";

const ICON_STYLE = {
  display: "inline-flex",
  alignItems: "center",
  justifyContent: "center",
  fontStyle: "normal",
  lineHeight: "1",
};

function glyphIcon(glyph) {
  return function Icon(props) {
    const given = props || {};
    return createElement(
      "span",
      {
        ...given,
        className: "lucide-icon " + (given.className || ""),
        "aria-hidden": "true",
        style: { ...given.style, ...ICON_STYLE },
      },
      glyph,
    );
  };
}

export const Dices = glyphIcon("\u2684");
export const Users = glyphIcon("\u265F");
export const HeartPulse = glyphIcon("\u2665");
export const ShoppingBag = glyphIcon("\u25A3");
export const Plus = glyphIcon("\u002B");
export const Download = glyphIcon("\u2193");
export const Upload = glyphIcon("\u2191");
export const User = glyphIcon("\u25CF");
export const Shield = glyphIcon("\u25C6");
export const Trash2 = glyphIcon("\u00D7");
export const ChevronDown = glyphIcon("\u2304");
export const FileText = glyphIcon("\u25A4");
export const ArrowRight = glyphIcon("\u2192");
export const ArrowLeft = glyphIcon("\u2190");
export const Check = glyphIcon("\u2713");
export const X = glyphIcon("\u00D7");
export const RefreshCw = glyphIcon("\u21BB");
export const HelpCircle = glyphIcon("\u003F");
export const Sparkles = glyphIcon("\u2726");
export const Bot = glyphIcon("\u25C9");
export const Hammer = glyphIcon("\u2692");
export const Search = glyphIcon("\u2315");
export const Zap = glyphIcon("\u03DF");
export const BookOpen = glyphIcon("\u25A5");
export const ArrowUpCircle = glyphIcon("\u2191");
export const Award = glyphIcon("\u2605");
export const Star = glyphIcon("\u2605");
export const Wrench = glyphIcon("\u2692");
export const AlertTriangle = glyphIcon("\u0021");
export const Cpu = glyphIcon("\u25A6");
export const Heart = glyphIcon("\u2665");
export const Coins = glyphIcon("\u25CF");
export const Crown = glyphIcon("\u265B");
export const Swords = glyphIcon("\u2694");
export const Minus = glyphIcon("\u2212");
export const Moon = glyphIcon("\u263E");
export const Sun = glyphIcon("\u2600");
export const ExternalLink = glyphIcon("\u2197");
export const Edit3 = glyphIcon("\u270E");
export const Printer = glyphIcon("\u2399");
export const Loader2 = glyphIcon("\u25CC");
export const UserPlus = glyphIcon("\u002B");
export const Navigation = glyphIcon("\u27A4");
