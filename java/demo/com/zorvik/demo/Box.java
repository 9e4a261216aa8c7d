package com.zorvik.demo;

import java.awt.Polygon;
import java.awt.Rectangle;

/** A box found on the page: its class name from the package's list and its four corners. */
public final class Box {
  /** The class name, from the package's detection class list. */
  public final String className;

  /**
   * x0, y0, x1, y1, x2, y2, x3, y3; for an upright box top left, top right, bottom right and
   * bottom left, as the result's titlePosition.
   */
  public final int[] corners;

  /** Whether this is the page's title box. */
  public final boolean title;

  public Box(String className, int[] corners, boolean title) {
    this.className = className;
    this.corners = corners.clone();
    this.title = title;
  }

  /** The corners as "(x, y) (x, y) (x, y) (x, y)". */
  public String cornersText() {
    StringBuilder out = new StringBuilder();
    for (int i = 0; i + 1 < corners.length; i += 2) {
      if (i > 0) out.append(' ');
      out.append('(').append(corners[i]).append(", ").append(corners[i + 1]).append(')');
    }
    return out.toString();
  }

  public Polygon outline() {
    Polygon p = new Polygon();
    for (int i = 0; i + 1 < corners.length; i += 2) p.addPoint(corners[i], corners[i + 1]);
    return p;
  }

  public Rectangle bounds() {
    return outline().getBounds();
  }
}
