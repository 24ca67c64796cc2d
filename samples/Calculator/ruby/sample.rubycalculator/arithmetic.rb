# Sample::Arithmetic: the Ruby component of the Ruby calculator.
#
# Every attribute writer declares a reference and a string property of its name; the runtime
# sets them as instance variables on a fresh instance for each call. Here @rounder is the C++
# RoundComponent and @round is true when the composite says "true".
module Sample
  class Arithmetic
    attr_writer :rounder, :round

    def add(a, b)
      a + b
    end

    def sub(a, b)
      a - b
    end

    def mul(a, b)
      a * b
    end

    def div(a, b)
      raise ZeroDivisionError, 'division by zero' if b.zero?

      quotient = a.to_f / b
      @round == true ? @rounder.round(quotient) : quotient
    end
  end
end
